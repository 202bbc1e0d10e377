// A sweep's record on disk (--out FILE), so that an interrupted sweep resumes:
// a header naming the sweep, then each finished value's line, appended whole
// as soon as its run ends, in the order the runs end.
#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "cli/sweep/sweep_values.h"

// More than any line of values a sweep writes: the longest, a failure's or
// a result's with lambda1, with the longest value text, numbers and a
// four-byte separator, is under 250 bytes.
inline constexpr std::size_t kLongestRecordLine = 1024;

// The header's fields, in the order written: every option that changes a
// line or which values run.
struct TSweepHeader {
    std::vector<std::pair<std::string, std::string>> fields;  // name, text as given
    // "#vitrell-cli sweep" and each field as a tab and name=text, with
    // backslash, tab, line breaks and other control bytes escaped.
    std::string Line() const;
};

// A stream the program writes besides the record, which the record must not
// be.
struct TOwnStream {
    int fd;
    std::string name;  // as messages name it: "standard output"
};

// The record of a sweep in one file. Opening it creates the file with its
// header, or reads back the lines of the same sweep that it holds, a line at
// a time; a last line without its line break (a write cut short) is cut off,
// so its value runs again.
class TSweepOut {
public:
    // EUsage (naming path) when the file cannot be read or written, when it
    // is no regular file (a device, a pipe; not opened then) or one of
    // streams (standard output given to it), or longer than the header and a
    // line of kLongestRecordLine for each value and one more make, before any
    // of it is read, when it does not begin with a sweep's header, when the
    // header is another sweep's (naming the first field that differs), and
    // for a line that is no line of values: one longer than
    // kLongestRecordLine (the last one too, which is then no write cut
    // short), a value not in this sweep (or shard), a value given twice, a
    // shape neither a result (fields result fields) nor a failure (value,
    // tab, message), or fields other than the sweep writes with separator
    // and, or without, fingerprints (RecordFieldsProblem).
    TSweepOut(std::string path, const TSweepHeader& header, const std::vector<TSweepValue>& values,
              std::size_t resultFields, std::string_view separator, bool fingerprints,
              const std::vector<TOwnStream>& streams);
    ~TSweepOut();
    TSweepOut(const TSweepOut&) = delete;
    TSweepOut& operator=(const TSweepOut&) = delete;

    const std::string& Path() const { return path_; }
    // The lines read back, by place in values.
    const std::map<std::size_t, std::string>& Done() const { return done_; }
    // Appends line and its line break in one write; safe from several
    // threads. 0, or the system's reason when it did not all arrive.
    int Append(const std::string& line);

private:
    std::string path_;
    int fd_ = -1;
    std::mutex lock_;
    std::map<std::size_t, std::string> done_;
};

// Whether a line read back is a failure's: the value and the message, with no
// other tab.
bool IsFailureLine(const std::string& line);
