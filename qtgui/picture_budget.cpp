// The picture's charges on the budget and its two devices.
#include "qtgui/picture_budget.h"

#include <algorithm>
#include <limits>

#include "core/exceptions.h"
#include "core/memory_budget.h"
#include "present/raster/surface.h"

namespace {

// A buffer grows by at least this, so that its asks stay few.
constexpr qint64 kBufferStep = qint64{1} << 20;

bool Fits(const TFitsInMemory& fits, std::uint64_t bytes) {
    return fits ? fits(bytes) : FitsInMemory(bytes);
}

}  // namespace

void ChargePicture(const TPictureSupport& support, std::uint64_t bytes) {
    if (!Fits(support.fits, bytes))
        throw EOutOfMemory();
}

std::uint64_t RasterBytes(std::int32_t width, std::int32_t height) {
    return std::uint64_t{static_cast<std::uint32_t>(std::max(width, 0))} *
           static_cast<std::uint32_t>(std::max(height, 0)) * sizeof(TColor);
}

TBudgetBuffer::TBudgetBuffer(TFitsInMemory fits) : fits_(std::move(fits)) {
    open(QIODevice::WriteOnly);
}

qint64 TBudgetBuffer::readData(char* /*data*/, qint64 /*maxSize*/) {
    return -1;
}

qint64 TBudgetBuffer::writeData(const char* data, qint64 size) {
    if (refused_)
        return -1;
    const qint64 need = bytes_.size() + size;
    if (need > bytes_.capacity()) {
        // Doubled, as QByteArray grows by itself, but asked for first: the
        // old bytes and the new block live together while they are copied.
        const qint64 capacity = std::max({need, 2 * bytes_.capacity(), kBufferStep});
        if (!Fits(fits_, static_cast<std::uint64_t>(capacity))) {
            refused_ = true;
            return -1;
        }
        try {
            bytes_.reserve(capacity);
        } catch (const std::bad_alloc&) {
            refused_ = true;
            return -1;
        }
    }
    bytes_.append(data, size);
    return size;
}

TReportingDevice::TReportingDevice(QIODevice& out, TPictureProgress progress, TPictureReach& reach)
    : out_(out), progress_(std::move(progress)), reach_(reach) {
    open(QIODevice::WriteOnly);
}

void TReportingDevice::Rethrow() const {
    if (failure_)
        std::rethrow_exception(failure_);
}

qint64 TReportingDevice::readData(char* /*data*/, qint64 /*maxSize*/) {
    return -1;
}

qint64 TReportingDevice::writeData(const char* data, qint64 size) {
    if (failure_)
        return -1;
    if (progress_) {
        try {
            progress_(reach_);
        } catch (...) {
            failure_ = std::current_exception();
            failed_ = true;
            return -1;
        }
    }
    const qint64 written = out_.write(data, size);
    if (written > 0)
        reach_.bytes += written;
    if (written < size) {
        failed_ = true;
        setErrorString(out_.errorString());
    }
    return written;
}
