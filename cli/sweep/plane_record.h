// A plane's record on disk (--out FILE): a header naming the plane, then each
// finished tile as a line "#tile", its number and the SHA-256 of its lines,
// followed by those lines, the whole tile appended in one write as soon as
// its cells are done. A restarted task runs only the tiles its record lacks;
// a merge (--merge) puts the tiles of every shard's record together, each
// checked against its SHA-256.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "cli/sweep/plane_grid.h"
#include "cli/sweep/sweep_out.h"

// Where a tile's lines lie in a record.
struct TTileSpan {
    std::int64_t offset;  // of the first line
    std::int64_t length;  // bytes of all its lines, each with its line break
};

// The header's fields in the order written; each text with backslash, tab,
// line breaks and control bytes escaped.
std::string PlaneHeaderLine(const std::vector<std::pair<std::string, std::string>>& fields);
// The fields of a header line, unescaped; EUsage naming path when line is no
// plane's header.
std::vector<std::pair<std::string, std::string>> PlaneHeaderFields(const std::string& line,
                                                                   const std::string& path);
// The SHA-256 of text in 64 lowercase hexadecimal digits.
std::string TextSha256(const std::string& text);

// The tiles of a record open for reading: fd positioned after its header.
// Each tile must be one of grid's, wanted (wanted(tile)), given once, with
// its cell count of lines, each beginning with its cell's values, no longer
// than kLongestRecordLine, and hash to the SHA-256 its tile line gives;
// EUsage naming path and the line otherwise. A last tile cut short (a write
// the process did not finish) is not taken; the offset after the last whole
// tile is returned.
std::int64_t ReadRecordTiles(int fd, const std::string& path, std::int64_t headerBytes,
                             const TPlaneGrid& grid,
                             const std::function<bool(std::int64_t)>& wanted,
                             std::map<std::int64_t, TTileSpan>& tiles);

// The bytes of a record from offset, length of them; EUsage naming path when
// they cannot be read.
std::string ReadRecordBytes(int fd, const std::string& path, const TTileSpan& span);

// The record of one task: created with its header, or read back when it
// holds the same plane's header (the same shard's), its last tile cut off
// when cut short. EUsage, the file left as it is, for a file that is no
// regular one or one of streams, another plane's, or a tile that does not
// check.
class TPlaneRecord {
public:
    TPlaneRecord(std::string path, const std::string& headerLine, const TPlaneGrid& grid,
                 const std::vector<std::int64_t>& tiles, const std::vector<TOwnStream>& streams);
    ~TPlaneRecord();
    TPlaneRecord(const TPlaneRecord&) = delete;
    TPlaneRecord& operator=(const TPlaneRecord&) = delete;

    const std::string& Path() const { return path_; }
    bool Holds(std::int64_t tile) const { return done_.contains(tile); }
    // The tile's lines as read back.
    std::string Lines(std::int64_t tile) const;
    // Appends the tile line and lines (each with its line break) in one
    // write; safe from several threads. 0, or the system's reason.
    int Append(std::int64_t tile, const std::string& lines);

private:
    std::string path_;
    int fd_ = -1;
    std::mutex lock_;
    std::map<std::int64_t, TTileSpan> done_;
};
