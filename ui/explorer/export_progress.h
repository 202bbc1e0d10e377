// A long export of an explorer view runs as a long run does: the window
// keeps answering, and from a quarter of a second on a dialog tells how far
// the picture has come and offers to cancel it. A cancel leaves no file: a
// file the export would have replaced stays as it was.
#pragma once

#include <QString>

#include "qtgui/picture_budget.h"
#include "ui/explorer/view_export.h"
#include "ui/window/run_progress.h"

class QWidget;

class TExportProgress {
public:
    // window: the dialog's parent, whose input is held while the export goes.
    explicit TExportProgress(QWidget* window);

    // For TPictureSupport: tells the dialog, looks at the events when due,
    // and throws ERunCancelled after a cancel.
    TPictureProgress Hook();
    bool Shown() const { return dialog_.Shown(); }

private:
    void Reached(const TPictureReach& reach);

    TRunProgressDialog dialog_;
};

// SaveViewPicture under a TExportProgress of window, within the system's
// memory budget (or fits, where given). A cancel ends it quietly, with the
// file at path as it was.
void SaveViewPictureWithProgress(QWidget* window, const TExplorerView& view,
                                 const TViewExport& choice, const QString& path,
                                 TFitsInMemory fits = {});
