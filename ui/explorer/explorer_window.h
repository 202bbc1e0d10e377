// The explorer: a second window on the last run that ended well, with every
// view at any size (tabs), a toolbar for the view's history and zoom, and a
// status line: the sample under the pointer, the pinned one, the run's r
// beside the Hopf value, and a note while the last run has failed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QMainWindow>

#include "present/explorer/view_run.h"

class QAction;
class QLabel;
class QTabWidget;
class QToolBar;
class TExplorerView;
class TReplayBar;

class TExplorerWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit TExplorerWindow(QWidget* parent = nullptr);
    ~TExplorerWindow() override;

    // A run that ended well: every view shows it, and the failure note goes.
    void ShowRun(std::shared_ptr<const TViewRun> run);
    // The last run failed: the views keep the run they show, and say so.
    void ShowRunFailed();
    // The decimal separator of every number shown (the window's locale).
    void SetSeparator(std::string separator);
    void ShowView(int index);
    int ViewCount() const { return static_cast<int>(views_.size()); }
    TExplorerView* View(int index) const { return views_.at(static_cast<std::size_t>(index)); }
    TExplorerView* CurrentView() const;
    const std::shared_ptr<const TViewRun>& Run() const { return run_; }
    // What the views keep beyond the run (the 3D view's copy of the samples).
    std::uint64_t ViewBytes() const;

    // Told the step of each sample pinned in a detailed run (the main
    // window's listing scrolls to it).
    std::function<void(std::int64_t step)> onPinnedInDetailedRun;

    // The controls, by role.
    QTabWidget* tviews;
    QToolBar* tbview;
    QAction* aback;
    QAction* afit;
    QAction* azoomin;
    QAction* azoomout;
    QAction* aexport;
    TReplayBar* wreplay;
    QLabel* lhover;
    QLabel* lpinned;
    QLabel* lhopf;
    QLabel* lnote;

private:
    void AddViewActions();
    // The view's readout of its point at step under the caption; "—" for
    // none (no view, or -1).
    void ShowSample(QLabel* label, const char* caption, const TExplorerView* view,
                    std::int64_t step);
    void UpdateActions();

    std::vector<TExplorerView*> views_;
    // The view the replay's point is shown on.
    TExplorerView* replayed_ = nullptr;
    std::shared_ptr<const TViewRun> run_;
    std::string separator_ = ",";
};
