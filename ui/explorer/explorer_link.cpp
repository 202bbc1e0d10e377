// Opening the explorer, keeping it on the last good run, and its memory.
#include "ui/explorer/explorer_link.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "core/exceptions.h"
#include "present/explorer/view_texts.h"
#include "present/listing/null_listing.h"
#include "present/plots/row_rasters.h"
#include "ui/explorer/explorer_window.h"
#include "ui/listing/listing_view.h"

namespace {

// The budget asked for a run's arrays and the explorer's copy of them, at
// most the arrays' bytes, with the 3D view's floats (a quarter of them: 12
// bytes a sample against 48); what the explorer keeps already is already
// taken from the system's room.
TFitsInMemory WithCopy(TFitsInMemory fits) {
    return [fits = std::move(fits)](std::uint64_t bytes) {
        return bytes <= UINT64_MAX / 3 && fits(2 * bytes + bytes / 4);
    };
}

// Room for n samples, its pages not yet touched, asked to come as huge pages
// where the system gives them on request: the copy of 10^6 steps otherwise
// spends more time in page faults than in copying (perf on
// explorer_open_bench: 46 % of the opening in the copy, 21 % in its faults).
void ReserveUntouched(std::vector<TSample>& samples, std::size_t n) {
    samples.reserve(n);
#if defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(samples.data());
    const std::uintptr_t end = begin + n * sizeof(TSample);
    const std::uintptr_t first = (begin + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t last = end & ~(kHuge - 1);
    // A refusal only costs the faults. The address is the vector's own,
    // rounded to a huge page inside it.
    if (last > first)
        madvise(reinterpret_cast<void*>(first),  // NOLINT(performance-no-int-to-ptr)
                last - first, MADV_HUGEPAGE);
#endif
}

}  // namespace

std::shared_ptr<TViewRun> CopyViewRun(const TRunResult& result, bool detailed) {
    try {
        auto run = std::make_shared<TViewRun>();
        const auto n = static_cast<std::size_t>(result.lastStep) + 1;
        ReserveUntouched(run->X1, n);
        ReserveUntouched(run->X2, n);
        ReserveUntouched(run->X3, n);
        run->X1.assign(result.X1, result.X1 + n);
        run->X2.assign(result.X2, result.X2 + n);
        run->X3.assign(result.X3, result.X3 + n);
        run->lastStep = result.lastStep;
        run->extremes = result.extremes;
        const TRunParams& params = result.params;
        run->q = params.q;
        run->r = params.r;
        run->b = params.b;
        run->h = params.h;
        run->x0 = params.x0;
        run->y0 = params.y0;
        run->z0 = params.z0;
        run->detailed = detailed;
        return run;
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
}

TExplorerLink::TExplorerLink(QWidget& mainWindow, TListingView& listing)
    : mainWindow_(mainWindow), listing_(listing) {}

TExplorerLink::~TExplorerLink() {
    delete window_.data();
}

void TExplorerLink::Open(int view, std::string_view separator, TRunSupport support) {
    if (!window_) {
        std::shared_ptr<const TViewRun> run;
        if (lastGood_) {
            const TGoodRun good = *lastGood_;
            support.samples = [&run, &good](const TRunResult& result) {
                run = CopyViewRun(result, good.detailed);
            };
            support.fits = WithCopy(support.fits);
            // Surfaces of the plots' sizes: the run fails or not exactly as it did.
            const TRowRasters rasters;
            TNullListing listing;
            RunCalculation(
                good.texts, [] { return false; }, TFixedSeparator(good.separator), listing,
                rasters.Surfaces(), support);
        }
        window_ = new TExplorerWindow(&mainWindow_);
        window_->setAttribute(Qt::WA_DeleteOnClose);
        window_->onPinnedInDetailedRun = [this](std::int64_t step) {
            // The step's block selected: its four lines of values.
            const std::size_t line = ListingLineOfStep(step);
            listing_.SetCaretPos({line + (step == 0 ? 2 : 4), 0});
            listing_.SetCaretPos({line, 0}, true);
        };
        window_->SetSeparator(std::string(separator));
        window_->ShowRun(run);
    } else {
        window_->SetSeparator(std::string(separator));
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
    window_->ShowView(view);
}

TExplorerWindow* TExplorerLink::Window() const {
    return window_.data();
}

TFitsInMemory TExplorerLink::Budget(TFitsInMemory fits) const {
    return window_ ? WithCopy(std::move(fits)) : fits;
}

TSamplesSink TExplorerLink::Sink(bool detailed) {
    pending_.reset();
    if (!window_)
        return {};
    return [this, detailed](const TRunResult& result) { pending_ = CopyViewRun(result, detailed); };
}

void TExplorerLink::RunSucceeded(const TRunTexts& texts, std::string_view separator,
                                 bool detailed) {
    lastGood_ = TGoodRun{texts, std::string(separator), detailed};
    if (window_ && pending_) {
        window_->SetSeparator(std::string(separator));
        window_->ShowRun(std::move(pending_));
    }
    pending_.reset();
}

void TExplorerLink::RunFailed() {
    pending_.reset();
    if (window_)
        window_->ShowRunFailed();
}

std::uint64_t TExplorerLink::KeptBytes() const {
    return window_ && window_->Run() ? window_->Run()->Bytes() + window_->ViewBytes() : 0;
}
