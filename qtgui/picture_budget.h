// What a picture asks of the memory budget before it makes a buffer, and how
// a long picture tells how far it has come. A picture at 8000 x 8000 needs a
// raster of 256 MB and its copy for the encoder, and a vector picture of 10^7
// points keeps several times its file in Qt's buffers: asked for first, they
// fail as "Out of memory." instead of the kernel killing the process.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>

#include <QByteArray>
#include <QIODevice>

#include "core/trajectory.h"

// How far a picture has come: curve points handed to its surface, then bytes
// written out.
struct TPictureReach {
    std::int64_t points = 0;
    std::int64_t bytes = 0;
};

// Told how far a picture has come, between pieces of its drawing and of its
// writing, on the picture's thread. It may throw (ERunCancelled for the
// user's cancel) to end the picture there as a failure.
using TPictureProgress = std::function<void(const TPictureReach&)>;

struct TPictureSupport {
    // The budget every buffer is asked of; empty: the system's FitsInMemory.
    TFitsInMemory fits;
    // Told how far the picture has come; empty: nobody asks.
    TPictureProgress progress;
};

// Throws EOutOfMemory unless bytes fit the support's budget.
void ChargePicture(const TPictureSupport& support, std::uint64_t bytes);

// The bytes of a raster of width x height pixels, four a pixel.
std::uint64_t RasterBytes(std::int32_t width, std::int32_t height);

// What a vector picture keeps in buffers a point painted, asked for as the
// drawing goes (the merged polyline, Qt's polygon, the SVG's body as UTF-16
// text grown by doubling, or the PDF's page content), and what its writing
// needs on top at the end (a copy of the body and its UTF-8 bytes as they go
// out, the encoded file in memory). Measured: 10^7 steps through vitrell-cli,
// xy.svg of 7.1 * 10^6 points (55 MB) took 520 MB over the run's peak, and
// xy.pdf 550 MB: 73 and 78 bytes a point, which these 104 keep inside.
inline constexpr std::uint64_t kVectorBytesPerPoint = 64;
inline constexpr std::uint64_t kVectorEndBytesPerPoint = 40;

// A device in memory whose growth is asked of the budget first; a write
// that does not fit fails, and Refused() then says so. Qt's writers get it
// in place of a QBuffer: an exception cannot pass through their C parts.
class TBudgetBuffer : public QIODevice {
public:
    explicit TBudgetBuffer(TFitsInMemory fits);
    const QByteArray& Bytes() const { return bytes_; }
    bool Refused() const { return refused_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    TFitsInMemory fits_;
    QByteArray bytes_;
    bool refused_ = false;
};

// Passes what is written on to another device, telling progress the bytes
// at each write how far the picture has come: reach, shared with the
// drawing, whose bytes it counts. What progress throws makes that write fail and is
// kept, for Rethrow once Qt's writer has returned.
class TReportingDevice : public QIODevice {
public:
    TReportingDevice(QIODevice& out, TPictureProgress progress, TPictureReach& reach);
    // Throws what progress threw, if it did.
    void Rethrow() const;
    // Whether a write failed, out's or progress's.
    bool Failed() const { return failed_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    QIODevice& out_;
    TPictureProgress progress_;
    TPictureReach& reach_;
    std::exception_ptr failure_;
    bool failed_ = false;
};
