// Buttons whose accelerator clicks at once.
#pragma once

class QAbstractButton;

// From now on the button's accelerator (Alt with its underlined letter)
// clicks it at once. Qt's own accelerator plays a press of about 100 ms
// first, and a key typed in that time acts before the click.
void ClickAtOnceOnAccelerator(QAbstractButton& button);
