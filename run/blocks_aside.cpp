// The formatting worker: one batch in hand at a time, so that the run's
// thread waits only where the helper has fallen behind.
#include "run/blocks_aside.h"

#include <utility>

void TLineBuffer::Clear() {
    text_.clear();
    ends_.clear();
}

void TLineBuffer::Append(std::string_view line) {
    text_ += line;
    ends_.push_back(text_.size());
}

void TLineBuffer::Reserve(std::size_t bytes, std::size_t lines) {
    text_.reserve(bytes);
    ends_.reserve(lines);
}

void TLineBuffer::AppendTo(TListing& listing) const {
    std::size_t start = 0;
    for (const std::size_t end : ends_) {
        listing.Append(std::string_view(text_).substr(start, end - start));
        start = end;
    }
}

namespace {

// A step block: five lines, the longest some 40 bytes ("X1.x [ 2147483647 ]=
// -1,23456789012346E-308").
constexpr std::size_t kBlockLines = 5;
constexpr std::size_t kBlockBytes = 160;

}  // namespace

TBlocksAside::TBlocksAside(std::int32_t batchSteps) {
    const auto steps = static_cast<std::size_t>(batchSteps);
    for (TLineBuffer& buffer : buffers_)
        buffer.Reserve(steps * kBlockBytes, steps * kBlockLines + kBlockLines);
    worker_ = std::jthread([this](const std::stop_token& stop) { Work(stop); });
}

TBlocksAside::~TBlocksAside() {
    worker_.request_stop();
    changed_.notify_all();
}

void TBlocksAside::Format(TFormat format) {
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(format));
    }
    ++handed_;
    changed_.notify_all();
}

void TBlocksAside::AppendOldest(TListing& listing) {
    const int oldest = appended_;
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return formatted_ > oldest; });
    const std::exception_ptr failure = std::exchange(failures_[oldest % 2], nullptr);
    lock.unlock();
    // Its buffer is not written again before the batch after next is handed,
    // which comes only after this.
    ++appended_;
    if (failure)
        std::rethrow_exception(failure);
    buffers_[oldest % 2].AppendTo(listing);
}

void TBlocksAside::Work(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    while (changed_.wait(lock, stop, [this] { return !jobs_.empty(); })) {
        const TFormat job = std::move(jobs_.front());
        jobs_.pop_front();
        const int batch = formatted_;
        lock.unlock();
        std::exception_ptr failure;
        TLineBuffer& buffer = buffers_[batch % 2];
        buffer.Clear();
        try {
            job(buffer);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        failures_[batch % 2] = failure;
        ++formatted_;
        changed_.notify_all();
    }
}
