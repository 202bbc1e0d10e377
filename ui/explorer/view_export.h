// The export of an explorer view: a dialog for the format and the size (the
// view's own, or any typed one up to 8000 x 8000), Qt's file dialog for where,
// and the picture drawn by the view at that size without the replay
// (TExplorerView::DrawExported).
#pragma once

#include <cstdint>

#include <QDialog>
#include <QString>

#include "present/raster/picture_format.h"
#include "qtgui/picture_budget.h"

class QComboBox;
class QPushButton;
class QSpinBox;
class TExplorerView;

// What the user chose.
struct TViewExport {
    TPictureFormat format = TPictureFormat::kPng;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

class TViewExportDialog : public QDialog {
    Q_OBJECT

public:
    // Starts at the view's size in device pixels.
    TViewExportDialog(QWidget* parent, std::int32_t viewWidth, std::int32_t viewHeight);

    TViewExport Choice() const;

    QComboBox* cformat;
    QSpinBox* ewidth;
    QSpinBox* eheight;
    QPushButton* bviewsize;

    // A size beyond 8000 x 8000 is refused in the error box, and the dialog
    // stays.
    void accept() override;
};

// Draws the view at the chosen size in the chosen format, without the
// replay's point and tail, and writes it to path, replacing a file there
// only once the picture is whole.
// EPlotExportError naming the path and the reason when it cannot;
// EOutOfMemory, before the buffer that does not fit, and whatever support's
// progress throws, with the file at path as it was.
void SaveViewPicture(const TExplorerView& view, const TViewExport& choice, const QString& path,
                     const TPictureSupport& support = {});

// The whole export: the dialog, then where to save, then the picture with
// its progress (SaveViewPictureWithProgress); a failure goes to the error
// box. Nothing happens when the user cancels.
void ExportView(QWidget* parent, const TExplorerView& view);
