// Each tile goes out in one write(2) on a descriptor in append mode, so a
// process killed at any moment leaves whole tiles and at most one cut short
// at the end, which the next start cuts off. The record keeps where each
// tile lies, not its lines, so a plane of 10^6 cells resumes in a few MB.
#include "cli/sweep/plane_record.h"
#include "cli/sweep/header_text.h"
#include "cli/sweep/record_file.h"

#include <fcntl.h>
#include <nettle/sha2.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "cli/files/write_failure.h"
#include "cli/usage_error.h"

namespace {

// Turns a plane's header and tiles into text lines, reads them back with each tile checked, and
// keeps one task's record open for appending. A resumed task and a merge both go through
// ReadRecordTiles, which walks the file with TLineReader and yields only the span of each tile;
// ReadRecordBytes fetches the lines later. TPlaneRecord locks the file, compares its header and
// collects the finished tiles before the first Append. Reads use pread with explicit offsets, so
// they do not depend on the descriptor's position.
constexpr const char* kHeaderStart = "#vitrell-cli plane";
constexpr std::string_view kTileStart = "#tile\t";
// A header holds the run's texts as typed, which may be long.
constexpr std::size_t kLongestHeader = 1 << 16;

// A file's lines one at a time, each at most a given length, so that a
// line without end costs no more memory than the longest line allowed.
class TLineReader {
public:
    TLineReader(int fd, const std::string& path, std::int64_t offset)
        : fd_(fd), path_(path), offset_(offset) {}

    enum class TRead { kLine, kCutShort, kEnd, kTooLong };
    TRead Next(std::string& line, std::size_t longest) {
        line.clear();
        for (;;) {
            const char* start = buffer_ + at_;
            const char* stop = buffer_ + filled_;
            const char* lineBreak = std::find(start, stop, '\n');
            const auto taken = static_cast<std::size_t>(lineBreak - start);
            // Tested before the append, so line never grows past longest; at exactly longest bytes
            // it still passes.
            if (line.size() + taken > longest)
                return TRead::kTooLong;
            line.append(start, taken);
            if (lineBreak != stop) {
                at_ += taken + 1;
                offset_ += static_cast<std::int64_t>(line.size()) + 1;
                return TRead::kLine;
            }
            // The buffer is used up without a line break: its piece stays in line and the next
            // read starts a fresh one. At the end of the file, text already gathered means that
            // the last line lacks its break.
            at_ = filled_ = 0;
            if (!Fill())
                return line.empty() ? TRead::kEnd : TRead::kCutShort;
        }
    }
    // The offset after the last whole line returned.
    std::int64_t Offset() const { return offset_; }

private:
    bool Fill() {
        for (;;) {
            const ssize_t n = pread(fd_, buffer_, sizeof buffer_, fileAt_);
            if (n >= 0) {
                filled_ = static_cast<std::size_t>(n);
                fileAt_ += n;
                return n > 0;
            }
            if (errno != EINTR)
                throw EUsage("cannot read " + path_ + ": " + std::strerror(errno));
        }
    }

    int fd_;
    const std::string& path_;
    char buffer_[1 << 16] = {};
    std::size_t at_ = 0;
    std::size_t filled_ = 0;
    std::int64_t offset_;
    // Initialised from offset_, which therefore has to be declared first.
    off_t fileAt_ = offset_;
};

std::string Hex(const std::uint8_t* bytes, std::size_t count) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0xF];
    }
    return text;
}

// For tile 3 this is #tile, a tab, 3, a tab, 64 digits and a line break, 73 bytes. ReadRecordTiles
// tests the same layout, and the hash covers the cells' lines with their breaks but not this line.
std::string TileLine(std::int64_t tile, const std::string& lines) {
    return std::string(kTileStart) + std::to_string(tile) + "\t" + TextSha256(lines) + "\n";
}

}  // namespace

// Field order matters: a resumed task compares the whole line byte for byte. Only the texts are
// escaped, so names must hold neither a tab nor an equals sign.
std::string PlaneHeaderLine(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string line = kHeaderStart;
    for (const auto& [name, text] : fields)
        line += "\t" + name + "=" + EscapedHeaderText(text);
    return line;
}

std::vector<std::pair<std::string, std::string>> PlaneHeaderFields(const std::string& line,
                                                                   const std::string& path) {
    if (!line.starts_with(std::string(kHeaderStart) + "\t")) {
        throw EUsage(path + " does not begin with a plane's header ('" + kHeaderStart +
                     "'); it is left as it is");
    }
    std::vector<std::pair<std::string, std::string>> fields;
    std::size_t start = std::strlen(kHeaderStart) + 1;
    // With <= a tab at the very end gives one more, empty field, which is refused for having no
    // equals sign.
    while (start <= line.size()) {
        const std::size_t end = std::min(line.find('\t', start), line.size());
        const std::string part = line.substr(start, end - start);
        // Split at the first equals sign, since a text may hold more: across=a=0:2:1 gives across
        // and a=0:2:1.
        const std::size_t equals = part.find('=');
        if (equals == std::string::npos)
            throw EUsage(path + ": its header's field '" + part + "' has no =");
        fields.emplace_back(part.substr(0, equals),
                            UnescapedHeaderText(part.substr(equals + 1), path));
        start = end + 1;
    }
    return fields;
}

std::string TextSha256(const std::string& text) {
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, text.size(), reinterpret_cast<const std::uint8_t*>(text.data()));
    std::uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&context, sizeof digest, digest);
    return Hex(digest, sizeof digest);
}

std::int64_t ReadRecordTiles(int fd, const std::string& path, std::int64_t headerBytes,
                             const TPlaneGrid& grid,
                             const std::function<bool(std::int64_t)>& wanted,
                             std::map<std::int64_t, TTileSpan>& tiles) {
    using TRead = TLineReader::TRead;
    TLineReader reader(fd, path, headerBytes);
    std::string line;
    std::int64_t lineNumber = 1;
    const auto bad = [&](const std::string& why) {
        return EUsage(path + " line " + std::to_string(lineNumber) + " " + why +
                      "; the file is left as it is");
    };
    for (;;) {
        // Where the tile line starts. Returning it for a tile cut short drops the tile line
        // together with whatever cells follow it.
        const std::int64_t tileAt = reader.Offset();
        TRead read = reader.Next(line, kLongestRecordLine);
        ++lineNumber;
        if (read == TRead::kEnd || read == TRead::kCutShort)
            return tileAt;
        if (read == TRead::kTooLong)
            throw bad("is longer than any line of a plane's record");
        if (!line.starts_with(kTileStart))
            throw bad("is no tile line ('#tile', its number and its SHA-256)");
        const std::size_t tab = line.find('\t', kTileStart.size());
        // Stays -1 when from_chars finds no digits or a number too large, so the test for a
        // negative tile refuses both; the comparison with to refuses text after the digits, as in
        // 12x.
        std::int64_t tile = -1;
        const char* from = line.data() + kTileStart.size();
        const char* to = line.data() + std::min(tab, line.size());
        if (tab == std::string::npos || std::from_chars(from, to, tile).ptr != to || tile < 0 ||
            tile >= grid.Tiles() || line.size() != tab + 1 + 2 * SHA256_DIGEST_SIZE) {
            throw bad("is no tile line of this plane");
        }
        if (!wanted(tile))
            throw bad("holds tile " + std::to_string(tile) + ", which is not this shard's");
        if (tiles.contains(tile))
            throw bad("repeats tile " + std::to_string(tile));
        const std::string sha = line.substr(tab + 1);
        const std::int64_t linesAt = reader.Offset();
        sha256_ctx context;
        sha256_init(&context);
        const std::int64_t first = grid.FirstCell(tile);
        for (std::int64_t cell = first; cell < first + grid.TileCells(tile); ++cell) {
            read = reader.Next(line, kLongestRecordLine);
            ++lineNumber;
            // A tile cut short is the write of a task that was stopped.
            if (read == TRead::kEnd || read == TRead::kCutShort)
                return tileAt;
            if (read == TRead::kTooLong)
                throw bad("is longer than any line of a plane's record");
            if (!line.starts_with(grid.Prefix(cell) + "\t"))
                throw bad("is not the line of cell " + grid.Named(cell));
            // Next took the line break off, but the hash was made over lines with theirs.
            line += '\n';
            sha256_update(&context, line.size(),
                          reinterpret_cast<const std::uint8_t*>(line.data()));
        }
        std::uint8_t digest[SHA256_DIGEST_SIZE];
        sha256_digest(&context, sizeof digest, digest);
        if (Hex(digest, sizeof digest) != sha) {
            // Goes back from the tile's last line to its tile line: with the tile line at 2 and 4
            // cells, the count stands at 6, and 6 - 4 = 2.
            lineNumber -= grid.TileCells(tile);
            throw bad("gives tile " + std::to_string(tile) +
                      " a SHA-256 its lines do not have: they were changed");
        }
        tiles.emplace(tile, TTileSpan{linesAt, reader.Offset() - linesAt});
    }
}

std::string ReadRecordBytes(int fd, const std::string& path, const TTileSpan& span) {
    std::string bytes(static_cast<std::size_t>(span.length), '\0');
    std::size_t got = 0;
    // pread may return fewer bytes than asked for; 0 before the span is full means that the file
    // became shorter.
    while (got < bytes.size()) {
        const ssize_t n = pread(fd, bytes.data() + got, bytes.size() - got,
                                static_cast<off_t>(span.offset) + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            throw EUsage("cannot read " + path + ": " +
                         (n < 0 ? std::strerror(errno) : "it was cut short"));
        }
        got += static_cast<std::size_t>(n);
    }
    return bytes;
}

TPlaneRecord::TPlaneRecord(std::string path, const std::string& headerLine, const TPlaneGrid& grid,
                           const std::vector<std::int64_t>& tiles,
                           const std::vector<TOwnStream>& streams)
    : path_(std::move(path)) {
    struct stat info {};
    const auto notRegular = [&] {
        if (S_ISDIR(info.st_mode))
            return WriteFailure(path_, EISDIR);
        return EUsage("--out: " + path_ + " is no regular file; a record must be one");
    };
    // A device or a pipe is refused unopened, as a sweep's record is.
    if (stat(path_.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        throw notRegular();
    // No O_TRUNC, as the old content is read first. O_NONBLOCK keeps the open from hanging should
    // the path have become a pipe since stat, and the fstat below looks again at what was really
    // opened.
    fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd_ < 0)
        throw WriteFailure(path_, errno);
    try {
        if (fstat(fd_, &info) != 0)
            throw EUsage("--out: cannot read " + path_ + ": " + std::strerror(errno));
        if (!S_ISREG(info.st_mode))
            throw notRegular();
        // Device and inode are compared, not names, so a stream redirected to this file is found
        // through a link too.
        for (const TOwnStream& stream : streams) {
            struct stat theirs {};
            if (fstat(stream.fd, &theirs) == 0 && theirs.st_dev == info.st_dev &&
                theirs.st_ino == info.st_ino) {
                throw EUsage("--out: " + path_ + " is " + stream.name +
                             " too; a record must be a file of its own: give another file");
            }
        }
        // Taken before the content is read, and held until the descriptor closes; LOCK_NB gives a
        // refusal at once where a plain lock would wait.
        if (flock(fd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            throw EUsage("--out: " + path_ +
                         " is being written by another task; wait for it or give another file");
        }
        const std::string header = headerLine + "\n";
        TLineReader reader(fd_, path_, 0);
        std::string line;
        using TRead = TLineReader::TRead;
        const TRead read = reader.Next(line, kLongestHeader);
        // An empty file starts afresh, and so does one that holds only the beginning of this same
        // header without its line break, as a task stopped during its first write can leave it.
        const bool afresh =
            read == TRead::kEnd || (read == TRead::kCutShort && header.starts_with(line));
        std::int64_t kept = 0;
        if (!afresh) {
            if (read != TRead::kLine || line + "\n" != header) {
                // Called for its exception alone: a file that is no plane's record gets that
                // message, and a record of another plane the one below.
                if (read == TRead::kLine)
                    PlaneHeaderFields(line, "--out: " + path_);
                throw EUsage("--out: " + path_ +
                             " holds another plane or shard; it is left as it is: give another "
                             "file, or this file's options to resume it");
            }
            std::vector<bool> ours(static_cast<std::size_t>(grid.Tiles()), false);
            for (const std::int64_t tile : tiles)
                ours[static_cast<std::size_t>(tile)] = true;
            kept = ReadRecordTiles(
                fd_, "--out: " + path_, static_cast<std::int64_t>(header.size()), grid,
                [&](std::int64_t tile) { return ours[static_cast<std::size_t>(tile)]; }, done_);
        }
        // A tile cut short is dropped, and what follows is appended after the
        // last whole one.
        ContinueRecord(fd_, path_, static_cast<std::size_t>(kept), kept < info.st_size, header);
    } catch (...) {
        // A destructor does not run for an object whose constructor threw, so the descriptor is
        // closed here.
        close(fd_);
        throw;
    }
}

TPlaneRecord::~TPlaneRecord() {
    close(fd_);
}

// done_ is filled in the constructor and not changed after, which is why Holds and Lines take no
// lock. at() throws std::out_of_range for a tile Holds denies.
std::string TPlaneRecord::Lines(std::int64_t tile) const {
    return ReadRecordBytes(fd_, "--out: " + path_, done_.at(tile));
}

// Does not enter the tile in done_: Holds keeps answering for what the file held at the start. The
// lock keeps the bytes of two tiles from mixing if a write takes more than one call.
int TPlaneRecord::Append(std::int64_t tile, const std::string& lines) {
    const std::lock_guard<std::mutex> guard(lock_);
    return WriteAll(fd_, TileLine(tile, lines) + lines);
}
