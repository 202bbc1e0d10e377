// The tiles of a plane go to the workers in order, and each finished tile
// waits only for those before it; a worker takes no tile more than a few
// tiles ahead of the next to go out, so what waits stays within a few
// tiles' lines however large the plane (and however slow one tile).
#include "cli/sweep/plane_sweep.h"
#include "cli/sweep/record_fields.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "cli/chaos/chaos_outputs.h"
#include "cli/files/atomic_file.h"
#include "cli/files/write_failure.h"
#include "cli/parameter_texts.h"
#include "cli/progress_bar.h"
#include "cli/shortest_text.h"
#include "cli/sweep/core_pinning.h"
#include "cli/sweep/failure_tally.h"
#include "cli/sweep/plane_cells.h"
#include "cli/sweep/plane_map.h"
#include "cli/sweep/plane_record.h"
#include "cli/usage_error.h"
#include "core/decimal_separator.h"

namespace {

using TFields = std::vector<std::pair<std::string, std::string>>;

// Runs a plane of two swept parameters tile by tile, or puts its output together from finished
// records. In RunPlaneSweep, RunTiles has its workers call a make step, which reads a tile's lines
// from the record or runs its cells and appends them, and a take step, which passes the lines to
// TPlaneOutput in tile order. RunPlaneMerge needs no workers: it checks the headers and tiles of
// the records first, then feeds the same TPlaneOutput. Both open the map's file before the first
// line goes out and draw the picture after the last.
std::string RequestText(const TSweepRequest& request) {
    return request.name + "=" + request.from + ":" + request.to + ":" + request.step;
}

// What the record names: every option that changes a line or which tiles run.
TFields HeaderOf(const TCliOptions& options, const std::string& separator) {
    // Without --shard the default TShard is written, so the header always has a shard field;
    // RunPlaneMerge leaves that field out when it compares headers.
    const TShard shard = options.shard.value_or(TShard{});
    const std::optional<double>& tolerance = options.plane.periodTolerance;
    // RunPlaneMerge looks up separator, across, up and period by these names. The tile size is
    // named because tile numbers mean other cells under another size.
    TFields fields = {
        {"separator", separator},
        {"across", RequestText(*options.sweep)},
        {"up", RequestText(*options.sweepUp)},
        {"shard", std::to_string(shard.k) + "/" + std::to_string(shard.n)},
        {"tile", std::to_string(kPlaneTileCells)},
    };
    const auto run = RunFieldsOf(options);
    fields.insert(fields.end(), run.begin(), run.end());
    // Shortest round trip of the tolerance's double.
    fields.emplace_back("period", tolerance ? ShortestText(*tolerance, ".") : "no");
    return fields;
}

// What a plane's lines hold, for the map and the failures.
struct TLineShape {
    bool fingerprint = false;
    bool lyapunov = false;
    bool period = false;
};

// Where the lines of tiles go, in order: standard output, the failures to
// standard error and their tally, the map's cells.
class TPlaneOutput {
public:
    TPlaneOutput(const TPlaneGrid& grid, const TLineShape& shape, const std::string& separator,
                 bool map, std::FILE* out, std::FILE* err)
        : grid_(grid), separator_(separator), out_(out), err_(err) {
        if (map) {
            // After the two values, x, y, z and the fingerprint: lambda1 when
            // the lines hold it, else the period.
            const std::size_t field = 5 + (shape.fingerprint ? 1 : 0);
            // Fields count from 0: the two values are 0 and 1, x, y and z are 2 to 4, so the
            // measure is field 5, or 6 behind a fingerprint. lambda1 wins when the lines hold both
            // measures.
            cells_ = std::make_unique<TPlaneMapCells>(
                grid, shape.lyapunov ? TMapMeasure::kLambda1 : TMapMeasure::kPeriod, field);
        }
    }

    // False once standard output failed; the reason is then Error().
    bool Tile(std::int64_t tile, const std::string& lines) {
        // Cleared so that a failed write that sets no errno is not reported with an older reason;
        // the flush makes a failure show on this tile instead of a later one.
        errno = 0;
        if (std::fwrite(lines.data(), 1, lines.size(), out_) != lines.size() ||
            std::fflush(out_) != 0) {
            error_ = errno;
            return false;
        }
        std::int64_t cell = grid_.FirstCell(tile);
        // Lines stand in cell order, so counting them gives each one's cell, failed ones included.
        // Each has to end in a line break, as start moves on from the one found.
        for (std::size_t start = 0; start < lines.size(); ++cell) {
            const std::size_t end = lines.find('\n', start);
            const std::string line = lines.substr(start, end - start);
            start = end + 1;
            // A failed cell's line is its two values, tabs and the failure.
            if (std::count(line.begin(), line.end(), '\t') == 2) {
                // Two tabs are enough to tell: a cell that ran has at least x, y and z behind its
                // values, hence four tabs or more. A failure's text must therefore hold no tab of
                // its own.
                const std::size_t tab = line.find('\t');
                const std::size_t second = line.find('\t', tab + 1);
                failures_.Add(line.substr(second + 1));
                std::fprintf(err_, "%s=%s\t%s=%s\t%s\n", grid_.across.name.c_str(),
                             line.substr(0, tab).c_str(), grid_.up.name.c_str(),
                             line.substr(tab + 1, second - tab - 1).c_str(),
                             line.substr(second + 1).c_str());
            }
            if (cells_)
                cells_->Add(cell, line, separator_);
        }
        return true;
    }
    int Error() const { return error_; }
    const TPlaneMapCells* Cells() const { return cells_.get(); }
    // The tally on standard error; the exit status.
    int Finish(std::int64_t cells) {
        const std::string name = "(" + grid_.across.name + ", " + grid_.up.name + ")";
        std::fputs(failures_.Summary(name, static_cast<std::size_t>(cells)).c_str(), err_);
        return failures_.Failed() > 0 ? kExitRunFailed : kExitSuccess;
    }

private:
    const TPlaneGrid& grid_;
    std::string separator_;
    std::FILE* out_;
    std::FILE* err_;
    int error_ = 0;
    TFailureTally failures_;
    std::unique_ptr<TPlaneMapCells> cells_;
};

// The map's file, opened before any run so that an unwritable one costs none.
class TMapFile {
public:
    // Without --map, file_ stays null and Write does nothing. options is kept by reference and
    // must outlive this object.
    TMapFile(const TPlaneOptions& options, const TCliPlatform& platform) : options_(options) {
        if (!options.map)
            return;
        if (!platform.pictures)
            throw EUsage("--map: this build of vitrell-cli makes no pictures");
        pictures_ = &platform.pictures();
        file_ = std::make_unique<TAtomicFile>(*options.map);
    }
    void Write(const TPlaneMapCells* cells, const TPlaneGrid& grid, const std::string& separator) {
        if (!file_)
            return;
        // cells is not null here: TPlaneOutput makes it under the same option that opened file_.
        // Commit comes last, so a drawing that throws leaves the file uncommitted.
        pictures_->WritePicture(
            options_.mapFormat, kMapWidth, kMapHeight,
            [&](TSurface& surface) {
                DrawPlaneMap(*cells, grid.across.name, grid.up.name, separator, surface);
            },
            *file_);
        file_->Commit();
    }

private:
    const TPlaneOptions& options_;
    TPictureWriter* pictures_ = nullptr;
    std::unique_ptr<TAtomicFile> file_;
};

// The tiles run on jobs workers, each pinned to a core of its own when the
// process may use as many; make(tile) gives a tile's lines, take(i, lines)
// is handed them in order under one lock. An exception from either stops
// the workers and is thrown here.
void RunTiles(std::size_t count, int jobs, const std::function<std::string(std::size_t)>& make,
              const std::function<bool(std::size_t, std::string&&)>& take) {
    const auto threads = static_cast<std::size_t>(std::max(jobs, 1));
    // With 8 threads a worker may take tile i only while i < nextOut + 32, which bounds the
    // finished tiles in waiting.
    const std::size_t ahead = 4 * threads;
    std::mutex lock;
    std::condition_variable room;
    // next is the first tile no worker has taken, nextOut the first not yet handed to take; lock
    // guards both, and stop, failure and waiting.
    std::size_t next = 0, nextOut = 0;
    bool stop = false;
    std::exception_ptr failure;
    std::map<std::size_t, std::string> waiting;
    const TCorePinning pinning(static_cast<int>(threads));
    const auto work = [&](int worker) {
        pinning.Pin(worker);
        for (;;) {
            std::size_t i = 0;
            {
                std::unique_lock<std::mutex> guard(lock);
                // This wait ends: when next is as far as nextOut + ahead, tile nextOut is already
                // with a worker, which wakes the others when done with it.
                room.wait(guard, [&] { return stop || next < nextOut + ahead; });
                if (stop || next >= count)
                    return;
                i = next++;
            }
            try {
                std::string lines = make(i);
                const std::lock_guard<std::mutex> guard(lock);
                waiting.emplace(i, std::move(lines));
                // Sends out the unbroken run from nextOut on. If tiles 1 and 2 are done and 0 is
                // not, both wait; when 0 arrives, 0, 1 and 2 go out in this one loop.
                while (!stop && !waiting.empty() && waiting.begin()->first == nextOut) {
                    if (!take(nextOut, std::move(waiting.begin()->second)))
                        stop = true;
                    waiting.erase(waiting.begin());
                    ++nextOut;
                }
            } catch (...) {
                // The guard of the try block is released before the handler runs, so locking again
                // here does not deadlock.
                const std::lock_guard<std::mutex> guard(lock);
                if (!failure)
                    failure = std::current_exception();
                stop = true;
            }
            // Wakes all, since one pass may open room for several workers and stop has to reach
            // every one that waits.
            room.notify_all();
        }
    };
    {
        std::vector<std::jthread> pool;
        // The calling thread is worker 0, so with 8 threads and 3 tiles only workers 1 and 2 are
        // started.
        for (std::size_t t = 1; t < std::min(threads, count); ++t)
            pool.emplace_back(work, static_cast<int>(t));
        work(0);
    }
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace

// Needs both sweep and sweepUp set. Refusals come before the first cell runs: the texts, the map's
// file, the transient, then the record, whose file is thus not created for a run refused earlier.
int RunPlaneSweep(const TCliOptions& options, const TCliPlatform& platform,
                  const std::string& separator, std::FILE* out, std::FILE* err) {
    const TPlaneGrid grid = PlaneGridOf(*options.sweep, *options.sweepUp, separator);
    // A text no cell's run could read fails once, before any run.
    CheckRunTexts(WithSweptText(options.texts, grid.up.name, grid.upValues.front().text),
                  grid.across.name, separator);
    const std::vector<std::int64_t> tiles = TilesOfShard(grid, options.shard.value_or(TShard{}));
    TMapFile map(options.plane, platform);
    CheckTransientBeforeRun(options.chaos, options.texts, separator);
    std::unique_ptr<TPlaneRecord> record;
    if (options.out) {
        record = std::make_unique<TPlaneRecord>(
            *options.out, PlaneHeaderLine(HeaderOf(options, separator)), grid, tiles,
            std::vector<TOwnStream>{
                {fileno(out), kStandardOutput},
                {fileno(err), "standard error"},
            });
    }
    const TLineShape shape{options.fingerprint, options.chaos.lyapunov,
                           options.plane.periodTolerance.has_value()};
    TPlaneOutput output(grid, shape, separator, options.plane.map.has_value(), out, err);
    const TFixedSeparator fixed(separator);
    const TCellMeasures measures{options.fingerprint,
                                 options.chaos.lyapunov ? &options.chaos : nullptr,
                                 options.plane.periodTolerance};
    std::int64_t cells = 0;
    for (const std::int64_t tile : tiles)
        cells += grid.TileCells(tile);
    TProgressBar progress(err, isatty(fileno(err)) == 1);
    std::int64_t done = 0;
    const int jobs = options.jobs > 0 ? options.jobs : std::max(platform.cores, 1);
    RunTiles(
        tiles.size(), jobs,
        [&](std::size_t i) {
            // i counts within this shard; tile is the number in the whole plane, which the grid
            // and the record use.
            const std::int64_t tile = tiles[i];
            // A tile from an earlier run is not run again but still goes out, so a resumed task
            // prints its shard from the start.
            if (record && record->Holds(tile))
                return record->Lines(tile);
            std::vector<TRunTexts> texts;
            std::vector<std::string> prefixes;
            const std::int64_t first = grid.FirstCell(tile);
            for (std::int64_t cell = first; cell < first + grid.TileCells(tile); ++cell) {
                texts.push_back(grid.CellTexts(options.texts, cell));
                prefixes.push_back(grid.Prefix(cell));
            }
            std::string lines;
            for (const TSweepResult& result : RunCells(texts, prefixes, fixed, measures))
                lines += result.line + "\n";
            // Recorded before it is printed, so a tile is kept even when standard output fails. A
            // failed append throws here, and RunTiles stops the workers and throws it on.
            if (record) {
                if (const int error = record->Append(tile, lines); error != 0)
                    throw WriteFailure(record->Path(), error);
            }
            return lines;
        },
        [&](std::size_t i, std::string&& lines) {
            // RunTiles calls this under its lock, so the bar and done need none of their own. The
            // bar is cleared first because Tile may write failures to the same stream.
            progress.Clear();
            if (!output.Tile(tiles[i], lines))
                return false;
            done += grid.TileCells(tiles[i]);
            progress.Show(static_cast<std::size_t>(done), static_cast<std::size_t>(cells));
            return true;
        });
    progress.Clear();
    // An exception would have left RunTiles already, so a shortfall means that Tile returned
    // false.
    if (done < cells)
        throw WriteFailure(kStandardOutput, output.Error());
    map.Write(output.Cells(), grid, separator);
    return output.Finish(cells);
}

namespace {

// One record given to --merge, open for reading.
struct TMergedRecord {
    std::string path;
    int fd = -1;
    TFields fields;
    std::int64_t headerBytes = 0;
    TMergedRecord() = default;
    TMergedRecord(const TMergedRecord&) = delete;
    TMergedRecord& operator=(const TMergedRecord&) = delete;
    ~TMergedRecord() {
        if (fd >= 0)
            close(fd);
    }
};

std::string FieldOf(const TFields& fields, const std::string& name, const std::string& path) {
    for (const auto& [key, text] : fields) {
        if (key == name)
            return text;
    }
    throw EUsage("--merge: " + path + ": its header has no " + name);
}

// The first line of fd, at most longest bytes, without its line break.
std::string FirstLine(int fd, const std::string& path) {
    constexpr std::size_t kLongest = 1 << 16;
    std::string line;
    char buffer[4096] = {};
    // Ends at the first line break, at the end of the file or once line is longer than kLongest;
    // the last two are refused as no whole header.
    for (off_t at = 0; line.size() <= kLongest;) {
        const ssize_t n = pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw EUsage("--merge: cannot read " + path + ": " + std::strerror(errno));
        const auto got = static_cast<std::size_t>(n);
        const char* lineBreak = std::find(buffer, buffer + got, '\n');
        line.append(buffer, static_cast<std::size_t>(lineBreak - buffer));
        if (lineBreak != buffer + got)
            return line;
        if (n == 0)
            break;
        at += n;
    }
    throw EUsage("--merge: " + path + " holds no whole header");
}

}  // namespace

int RunPlaneMerge(const TCliOptions& options, const TCliPlatform& platform, std::FILE* out,
                  std::FILE* err) {
    std::vector<std::unique_ptr<TMergedRecord>> records;
    for (const std::string& path : options.plane.merge) {
        auto record = std::make_unique<TMergedRecord>();
        record->path = path;
        // O_NONBLOCK keeps the open from waiting on a pipe without a writer; pread fails on a
        // pipe, so it is refused then.
        record->fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (record->fd < 0)
            throw EUsage("--merge: cannot read " + path + ": " + std::strerror(errno));
        const std::string header = FirstLine(record->fd, path);
        // One more for the line break, which FirstLine left out: a header of 200 bytes puts the
        // first tile line at offset 201.
        record->headerBytes = static_cast<std::int64_t>(header.size()) + 1;
        record->fields = PlaneHeaderFields(header, "--merge: " + path);
        records.push_back(std::move(record));
    }
    // Every record of one plane: the same header but for its shard.
    const auto withoutShard = [](TFields fields) {
        std::erase_if(fields, [](const auto& field) { return field.first == "shard"; });
        return fields;
    };
    // There has to be at least one record; further on the first one's header speaks for all, as
    // the loop below finds them equal.
    const TMergedRecord& first = *records.front();
    for (const auto& record : records) {
        if (withoutShard(record->fields) != withoutShard(first.fields)) {
            throw EUsage("--merge: " + record->path + " is a record of another plane than " +
                         first.path + "'s");
        }
    }
    const std::string separator = FieldOf(first.fields, "separator", first.path);
    const TPlaneGrid grid =
        PlaneGridOf(ParseSweepRequest(FieldOf(first.fields, "across", first.path)),
                    ParseSweepRequest(FieldOf(first.fields, "up", first.path)), separator);
    const TLineShape shape{FieldOf(first.fields, "fingerprint", first.path) == "yes",
                           FieldOf(first.fields, "lyapunov", first.path) == "yes",
                           FieldOf(first.fields, "period", first.path) != "no"};
    if (options.plane.map && !shape.lyapunov && !shape.period)
        throw EUsage("--map needs lambda1 or the period, which these records do not hold");
    // Where each tile lies: which record, where in it.
    std::vector<std::pair<std::size_t, TTileSpan>> where(static_cast<std::size_t>(grid.Tiles()),
                                                         {records.size(), TTileSpan{0, 0}});
    for (std::size_t r = 0; r < records.size(); ++r) {
        std::map<std::int64_t, TTileSpan> tiles;
        // The returned offset is not needed: a tile cut short is simply absent from tiles, and is
        // reported below unless another record holds it.
        ReadRecordTiles(
            records[r]->fd, "--merge: " + records[r]->path, records[r]->headerBytes, grid,
            [](std::int64_t) { return true; }, tiles);
        for (const auto& [tile, span] : tiles) {
            auto& place = where[static_cast<std::size_t>(tile)];
            // records.size() is no record's index and stands for a tile not found yet.
            if (place.first != records.size()) {
                throw EUsage("--merge: tile " + std::to_string(tile) + " is in both " +
                             records[place.first]->path + " and " + records[r]->path);
            }
            place = {r, span};
        }
    }
    // Done before any line is printed, so an incomplete plane gives no partial output.
    for (std::size_t tile = 0; tile < where.size(); ++tile) {
        if (where[tile].first == records.size()) {
            const auto cell = static_cast<std::int64_t>(tile) * kPlaneTileCells;
            throw EUsage("--merge: tile " + std::to_string(tile) + " (from cell " +
                         grid.Named(cell) +
                         ") is in no record given: its shard has not "
                         "finished");
        }
    }
    TMapFile map(options.plane, platform);
    TPlaneOutput output(grid, shape, separator, options.plane.map.has_value(), out, err);
    // Tiles go out by number, whichever record holds each, so the order of the names after --merge
    // does not change the lines.
    for (std::size_t tile = 0; tile < where.size(); ++tile) {
        const TMergedRecord& record = *records[where[tile].first];
        if (!output.Tile(
                static_cast<std::int64_t>(tile),
                ReadRecordBytes(record.fd, "--merge: " + record.path, where[tile].second))) {
            throw WriteFailure(kStandardOutput, output.Error());
        }
    }
    map.Write(output.Cells(), grid, separator);
    return output.Finish(grid.Cells());
}
