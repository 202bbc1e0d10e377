// The pictures left of the three buttons' captions, one per button kind: a
// green check mark (calculate), an open door (close), a question mark (About).
// Drawn here so they look the same under every Qt style.
#pragma once

#include <QIcon>

QIcon CheckMarkGlyph();
QIcon OpenDoorGlyph();
QIcon QuestionMarkGlyph();
