// The step blocks of a detailed run, formatted on a helper thread a batch at
// a time while the run's thread makes the next batch. The run's thread hands
// the lines to the listing itself, in order, so the listing sees the lines
// and the order it would see from the run's thread alone. Formatting is most
// of a detailed step's work: with it aside, a detailed run of 10^6 steps
// takes 0.33-0.39 s of the window thread's CPU against 0.86-0.90 s, and ends
// at 0.78-0.83 s against 0.84-0.90 s, as fast as the helper formats
// (window_run_bench, BM_WindowDetailedRun).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "present/listing/listing.h"

// The lines of one batch, kept as one text and the ends of its lines.
class TLineBuffer : public TListing {
public:
    void Clear() override;
    void Append(std::string_view line) override;
    // Room for this many bytes and lines before any growth.
    void Reserve(std::size_t bytes, std::size_t lines);
    // Every line, in order, to the listing.
    void AppendTo(TListing& listing) const;

private:
    std::string text_;
    std::vector<std::size_t> ends_;
};

class TBlocksAside {
public:
    // Writes a batch's lines into the buffer.
    using TFormat = std::function<void(TListing& buffer)>;

    // Starts the helper thread; std::system_error when there is none to be
    // had. The buffers take room for a batch of this many steps here, on the
    // run's thread, whose allocator has the room back for the plots after
    // the steps: grown on the helper, they would stay with its allocator and
    // add to the run's peak.
    explicit TBlocksAside(std::int32_t batchSteps);
    // Stops the helper once it has finished the batch in hand, if any.
    ~TBlocksAside();
    TBlocksAside(const TBlocksAside&) = delete;
    TBlocksAside& operator=(const TBlocksAside&) = delete;

    // Hands the helper the next batch; at most two may be out at a time.
    void Format(TFormat format);
    // Batches handed and not yet appended.
    int Out() const { return handed_ - appended_; }
    // Waits for the oldest batch out and appends its lines to the listing; a
    // failure of its formatting is thrown here.
    void AppendOldest(TListing& listing);

private:
    void Work(const std::stop_token& stop);

    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::deque<TFormat> jobs_;  // handed, not yet begun
    int formatted_ = 0;         // batches formatted, in the order handed
    std::exception_ptr failures_[2];
    TLineBuffer buffers_[2];  // batch n in buffers_[n % 2]
    // The run's thread only.
    int handed_ = 0;
    int appended_ = 0;
    std::jthread worker_;  // last: stopped and joined first
};
