// The sweep's record through a plain file descriptor: each line goes out in
// one write(2) on a descriptor in append mode, so a process killed at any
// moment leaves whole lines and at most one line cut short at the end.
#include "cli/sweep/sweep_out.h"
#include "cli/sweep/record_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "cli/files/write_failure.h"
#include "cli/sweep/header_text.h"
#include "cli/sweep/record_line.h"
#include "cli/usage_error.h"

namespace {

constexpr const char* kHeaderStart = "#vitrell-cli sweep";

// A text from the file, already in the header's escaped form, quoted with
// its control characters shown: a CR printed as it is would hide itself.
std::string Visible(const std::string& text) {
    std::string visible;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        visible +=
            byte < 0x20 || byte == 0x7F ? EscapedHeaderText(std::string(1, c)) : std::string(1, c);
    }
    return visible;
}

std::vector<std::string> Split(const std::string& text, char at) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(at, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

// The header's fields as name -> escaped text; empty when line is no header.
std::vector<std::pair<std::string, std::string>> HeaderFields(const std::string& line) {
    std::vector<std::pair<std::string, std::string>> fields;
    std::vector<std::string> parts = Split(line, '\t');
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::size_t equals = parts[i].find('=');
        if (equals != std::string::npos)
            fields.emplace_back(parts[i].substr(0, equals), parts[i].substr(equals + 1));
    }
    return fields;
}

// Why the file's header, found, is not this sweep's, naming the first field
// that differs. A header too long to read whole (not whole) names only a
// field that it holds whole and that differs.
EUsage OtherSweep(const std::string& path, const std::string& found, bool whole,
                  const TSweepHeader& header) {
    // A record passed through a tool that ends lines in CR LF: its header's
    // last field ends in a CR, and the line end is what to name.
    if (whole && found.ends_with('\r')) {
        return EUsage("--out: " + path +
                      " ends its lines in CR LF, where a sweep's record ends them in LF alone; it "
                      "is left as it is: give another file, or this one with LF line ends to "
                      "resume it");
    }
    auto theirs = HeaderFields(found);
    if (!whole && !theirs.empty())
        theirs.pop_back();
    std::string difference = "its header is not this sweep's";
    for (const auto& field : header.fields) {
        const std::string& name = field.first;
        const std::string& text = field.second;
        const auto it = std::find_if(theirs.begin(), theirs.end(),
                                     [&](const auto& their) { return their.first == name; });
        if (it == theirs.end()) {
            if (!whole)
                continue;
            difference = "its header has no " + name;
            break;
        }
        if (it->second != EscapedHeaderText(text)) {
            difference = "its " + name + " is '" + Visible(it->second) + "', this sweep's is '" +
                         EscapedHeaderText(text) + "'";
            break;
        }
    }
    return EUsage("--out: " + path + " holds another sweep (" + difference +
                  "); it is left as it is: give another file, or this file's options to resume it");
}

// What a file that is not a regular one is, for the message that refuses it.
const char* KindOf(mode_t mode) {
    if (S_ISFIFO(mode))
        return "a pipe";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

EUsage NotARegularFile(const std::string& path, mode_t mode) {
    // As every output file refuses one.
    if (S_ISDIR(mode))
        return WriteFailure(path, EISDIR);
    return EUsage("--out: " + path + " is " + KindOf(mode) +
                  "; a sweep's record must be a regular file");
}

// Throws, naming the stream, when the file on fd (whose fstat is info) is one
// of streams.
void CheckNotAStream(int fd, const std::string& path, const struct stat& info,
                     const std::vector<TOwnStream>& streams) {
    for (const TOwnStream& stream : streams) {
        struct stat theirs {};
        if (stream.fd != fd && fstat(stream.fd, &theirs) == 0 && theirs.st_dev == info.st_dev &&
            theirs.st_ino == info.st_ino) {
            throw EUsage("--out: " + path + " is " + stream.name +
                         " too; a sweep's record must be a file of its own: give another file");
        }
    }
}

// A file's lines one at a time, each at most a given length, so that a
// line without end costs no more memory than the longest line allowed.
class TLineReader {
public:
    TLineReader(int fd, const std::string& path) : fd_(fd), path_(path) {}

    enum class TRead {
        kLine,      // a line and its line break
        kCutShort,  // the bytes after the last line break, none after them
        kEnd,       // no byte after the last line break
        kTooLong,   // a line longer than longest: its first longest + 1 bytes
    };
    // The next line, without its line break, into line.
    TRead Next(std::string& line, std::size_t longest) {
        line.clear();
        for (;;) {
            const char* start = buffer_ + at_;
            const char* stop = buffer_ + filled_;
            const char* lineBreak = std::find(start, stop, '\n');
            const auto taken = static_cast<std::size_t>(lineBreak - start);
            if (line.size() + taken > longest) {
                line.append(start, longest + 1 - line.size());
                return TRead::kTooLong;
            }
            line.append(start, taken);
            if (lineBreak != stop) {
                at_ += taken + 1;
                offset_ += line.size() + 1;
                return TRead::kLine;
            }
            at_ = filled_ = 0;
            if (!Fill())
                return line.empty() ? TRead::kEnd : TRead::kCutShort;
        }
    }
    // The bytes up to the end of the last whole line returned.
    std::size_t Offset() const { return offset_; }

private:
    bool Fill() {
        for (;;) {
            const ssize_t n = read(fd_, buffer_, sizeof buffer_);
            if (n >= 0) {
                filled_ = static_cast<std::size_t>(n);
                return n > 0;
            }
            if (errno != EINTR)
                throw EUsage("--out: cannot read " + path_ + ": " + std::strerror(errno));
        }
    }

    int fd_;
    const std::string& path_;
    char buffer_[1 << 16] = {};
    std::size_t at_ = 0;
    std::size_t filled_ = 0;
    std::size_t offset_ = 0;
};

}  // namespace

std::string TSweepHeader::Line() const {
    std::string line = kHeaderStart;
    for (const auto& [name, text] : fields)
        line += "\t" + name + "=" + EscapedHeaderText(text);
    return line;
}

bool IsFailureLine(const std::string& line) {
    return std::count(line.begin(), line.end(), '\t') == 1;
}

TSweepOut::TSweepOut(std::string path, const TSweepHeader& header,
                     const std::vector<TSweepValue>& values, std::size_t resultFields,
                     std::string_view separator, bool fingerprints,
                     const std::vector<TOwnStream>& streams)
    : path_(std::move(path)) {
    // A device or a pipe is refused unopened: opening one can wait (a FIFO
    // without a writer), have effects (a tape) or give bytes without end
    // (/dev/zero). A name that does not exist yet becomes a regular file.
    struct stat info {};
    if (stat(path_.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        throw NotARegularFile(path_, info.st_mode);
    // Without waiting, and checked again on what was opened, in case the
    // name was given to something else in between.
    fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd_ < 0)
        throw WriteFailure(path_, errno);
    try {
        if (fstat(fd_, &info) != 0)
            throw EUsage("--out: cannot read " + path_ + ": " + std::strerror(errno));
        if (!S_ISREG(info.st_mode))
            throw NotARegularFile(path_, info.st_mode);
        // Lines written to standard output at its own offset would overwrite
        // the record's, and the record's would land among the listing.
        CheckNotAStream(fd_, path_, info, streams);
        // Two processes appending to one record would run values twice.
        if (flock(fd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            throw EUsage("--out: " + path_ +
                         " is being written by another sweep; wait for it or give another file");
        }
        const std::string headerLine = header.Line() + "\n";
        // The header, each value's line once and a line cut short: a longer
        // file is refused unread. Read a line at a time, each checked before
        // the next, a record costs no more memory than the lines it keeps,
        // one per value at most, of kLongestRecordLine at most.
        const std::size_t limit =
            headerLine.size() + (values.size() + 1) * (kLongestRecordLine + 1);
        if (static_cast<std::uintmax_t>(info.st_size) > limit) {
            throw EUsage("--out: " + path_ + " is " + std::to_string(info.st_size) +
                         " bytes, more than a record of this sweep can hold; it is left as it "
                         "is: give another file");
        }
        using TRead = TLineReader::TRead;
        TLineReader reader(fd_, path_);
        std::string line;
        // Another sweep's header may be somewhat longer than this one's and
        // still be shown.
        TRead read = reader.Next(line, headerLine.size() + kLongestRecordLine);
        // An empty file, or one whose header was cut short, starts afresh.
        const bool afresh =
            read == TRead::kEnd || (read == TRead::kCutShort && headerLine.starts_with(line));
        if (!afresh) {
            if (!line.starts_with(kHeaderStart)) {
                throw EUsage("--out: " + path_ + " does not begin with a sweep's header ('" +
                             kHeaderStart + "'); it is left as it is: give another file");
            }
            if (read != TRead::kLine || line + "\n" != headerLine)
                throw OtherSweep(path_, line, read != TRead::kTooLong, header);
            std::unordered_map<std::string, std::size_t> places;
            for (std::size_t i = 0; i < values.size(); ++i)
                places.emplace(values[i].text, i);
            std::size_t lineNumber = 1;
            while ((read = reader.Next(line, kLongestRecordLine)) == TRead::kLine ||
                   read == TRead::kTooLong) {
                ++lineNumber;
                const auto bad = [&](const std::string& why) {
                    return EUsage("--out: " + path_ + " line " + std::to_string(lineNumber) + " " +
                                  why + "; the file is left as it is");
                };
                if (read == TRead::kTooLong) {
                    throw bad("is longer than any line of this sweep (" +
                              std::to_string(kLongestRecordLine) + " bytes)");
                }
                const std::size_t tabs =
                    static_cast<std::size_t>(std::count(line.begin(), line.end(), '\t'));
                if (tabs != 1 && tabs + 1 != resultFields)
                    throw bad("is no line of this sweep");
                std::vector<std::string> fields = Split(line, '\t');
                const auto place = places.find(fields.front());
                if (place == places.end())
                    throw bad("holds a value that is not in this sweep");
                // Taken as its value's result, so nothing but what the
                // sweep writes: a line changed on disk would pass for one.
                fields.erase(fields.begin());
                if (const auto problem = RecordFieldsProblem(fields, separator, fingerprints))
                    throw bad("is no line of this sweep: " + *problem);
                if (!done_.emplace(place->second, std::move(line)).second)
                    throw bad("repeats a value");
            }
        }
        // A line cut short (or a header) is dropped, and what follows is
        // appended after the last whole line.
        const std::size_t kept = afresh ? 0 : reader.Offset();
        ContinueRecord(fd_, path_, kept, read == TRead::kCutShort, headerLine);
    } catch (...) {
        close(fd_);
        throw;
    }
}

TSweepOut::~TSweepOut() {
    close(fd_);
}

int TSweepOut::Append(const std::string& line) {
    const std::lock_guard<std::mutex> guard(lock_);
    return WriteAll(fd_, line + "\n");
}
