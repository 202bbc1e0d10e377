// The command line's own failure: the arguments ask for something that cannot
// be done (an unknown option, a malformed sweep, a file that cannot be
// written). It ends the program with status 2 instead of 1.
#pragma once

#include "core/exceptions.h"

// Thrown for arguments that cannot be carried out, with the reason.
class EUsage : public Exception {
public:
    using Exception::Exception;
};
