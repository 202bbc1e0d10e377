// The listing area's accessibility interface, so that screen readers and
// test tools read and select its text like any text area's.
#pragma once

// Makes Qt ask for the listing's interface; once is enough, more is harmless.
void InstallListingAccessibility();
