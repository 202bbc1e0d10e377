// The About button's text: five lines that replace the listing.
#pragma once

#include "present/listing/listing.h"

// Clears the listing and appends the five lines describing the program.
void WriteAboutText(TListing& listing);
