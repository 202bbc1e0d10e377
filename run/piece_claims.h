// The pieces of one curve shared by two threads: the run's thread takes them
// from the front, in order, and the helper from the back, until they meet.
// Each piece is taken once; a piece the helper cannot draw goes back to the
// front's share, and the helper takes no more.
#pragma once

#include <cstdint>
#include <mutex>

class TPieceClaims {
public:
    explicit TPieceClaims(std::int64_t pieces) : pieces_(pieces), back_(pieces) {}

    // The next piece from the front, or -1 once the two have met.
    std::int64_t TakeFront() {
        const std::lock_guard lock(mutex_);
        return front_ < back_ ? front_++ : -1;
    }
    // The next piece from the back, or -1 once the two have met or the
    // helper has been sent away.
    std::int64_t TakeBack() {
        const std::lock_guard lock(mutex_);
        return !closed_ && front_ < back_ ? --back_ : -1;
    }
    // The piece the helper took last goes back to the front, which cannot
    // have passed it, but may have stopped just before it, having met the
    // back there: the front then takes it once the helper is done. The
    // helper takes no more.
    void GiveBack(std::int64_t piece) {
        const std::lock_guard lock(mutex_);
        back_ = piece + 1;
        closed_ = true;
    }
    // The helper takes no more: the front has failed.
    void Close() {
        const std::lock_guard lock(mutex_);
        closed_ = true;
    }
    // Whether the helper drew any piece; asked once it has stopped.
    bool HelperDrew() {
        const std::lock_guard lock(mutex_);
        return back_ < pieces_;
    }

private:
    std::mutex mutex_;
    const std::int64_t pieces_;
    std::int64_t front_ = 0;
    std::int64_t back_;
    bool closed_ = false;
};
