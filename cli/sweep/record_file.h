// The file of a sweep's record, the one-parameter sweep's and the plane's
// alike: written whole, and carried on after the last whole part it holds.
#pragma once

#include <cstddef>
#include <string>

// Writes all of text, again after an interruption; 0, or the errno of the
// write that failed.
int WriteAll(int fd, const std::string& text);

// Makes the record at fd go on after its first kept bytes: what follows them
// (a part cut short) is cut off where cut, every later write appends (which
// also ends O_NONBLOCK, which a regular file never heeded), and an empty
// record starts with header. EUsage naming path when the file refuses.
void ContinueRecord(int fd, const std::string& path, std::size_t kept, bool cut,
                    const std::string& header);
