// The main window's side of the explorer: opens it on a view, hands it each
// run that ends well and tells it of each that fails, and weighs what it
// keeps in the run's memory budget.
//
// The explorer keeps a copy of the samples of the last run that ended well
// while it is open (a run's own arrays go when the run ends). A run made
// while it is open copies its samples for it at the end, so the run asks its
// budget for the copy with its arrays: a run that no longer fits says "Out of
// memory" before it starts, as any run does. Opened after a run, the explorer
// gets the samples by making that run again from the texts it had when it
// ended well, without listing or visible plots: the run is deterministic, so
// they are the same samples.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QPointer>

#include "present/explorer/view_run.h"
#include "run/run_calculation.h"

class QWidget;
class TExplorerWindow;
class TListingView;

class TExplorerLink {
public:
    TExplorerLink(QWidget& mainWindow, TListingView& listing);
    ~TExplorerLink();
    TExplorerLink(const TExplorerLink&) = delete;
    TExplorerLink& operator=(const TExplorerLink&) = delete;

    // Shows the explorer on view `view` (a plot row's index), made and given
    // the last good run first if it is not open; support lends the run that
    // remakes the samples (budget, progress, helper). Fails as that run does.
    void Open(int view, std::string_view separator, TRunSupport support);
    TExplorerWindow* Window() const;

    // For a run about to start: its budget, asked for the copy as well while
    // the explorer is open, and the sink that makes the copy.
    TFitsInMemory Budget(TFitsInMemory fits) const;
    TSamplesSink Sink(bool detailed);
    // After the run: it ended well (its texts are remembered, an open
    // explorer shows it) or failed (an open explorer says so).
    void RunSucceeded(const TRunTexts& texts, std::string_view separator, bool detailed);
    void RunFailed();

    // The bytes of the samples the explorer keeps now.
    std::uint64_t KeptBytes() const;

private:
    struct TGoodRun {
        TRunTexts texts;
        std::string separator;
        bool detailed;
    };

    QWidget& mainWindow_;
    TListingView& listing_;
    QPointer<TExplorerWindow> window_;
    std::optional<TGoodRun> lastGood_;
    // The copy a run made for the explorer, until the run is known to have
    // ended well.
    std::shared_ptr<TViewRun> pending_;
};

// The result of a run as the explorer keeps it; throws EOutOfMemory where
// the copy cannot be made.
std::shared_ptr<TViewRun> CopyViewRun(const TRunResult& result, bool detailed);
