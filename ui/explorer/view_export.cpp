// The export's dialog and the writing through a QSaveFile.
#include "ui/explorer/view_export.h"

#include <algorithm>
#include <cmath>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QStandardPaths>

#include "core/exceptions.h"
#include "qtgui/picture_export.h"
#include "ui/explorer/explorer_view.h"
#include "ui/explorer/export_progress.h"
#include "ui/window/error_box.h"
#include "ui/window/interface_language.h"

namespace {

// The spin boxes take more than the largest side, so that a size typed too
// large is refused with a message rather than silently cut.
constexpr int kTypedSideLimit = 99999;

// Asks for a format and a pixel size, then for a path, and has the view drawn at that size into a
// file there. ExportView runs the steps in that order, and a cancel in either dialog ends it
// before the file is touched. The size is checked in the dialog's accept(), so Choice() read after
// an accepted dialog holds a size that PictureSizeFits has passed. SaveViewPicture writes through
// a QSaveFile and turns file and drawing failures into an EPlotExportError that names the path,
// while exceptions of other types pass through to its caller.
QString SizeRefusal(std::int64_t width, std::int64_t height) {
    return Translated("Размер рисунка %1×%2 больше допустимого: не больше %3×%3 точек.")
        .arg(width)
        .arg(height)
        .arg(kMaxPictureSide);
}

// The range has to be set before the value: a new QSpinBox ends at 99, so a width of 1920 set
// first would be cut to 99.
QSpinBox* SideBox(QWidget* parent, const char* name, const QString& accessibleName, int value) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(accessibleName);
    box->setRange(1, kTypedSideLimit);
    box->setValue(value);
    box->setSuffix(Translated(" точ."));
    return box;
}

}  // namespace

TViewExportDialog::TViewExportDialog(QWidget* parent, std::int32_t viewWidth,
                                     std::int32_t viewHeight)
    : QDialog(parent) {
    setObjectName(QStringLiteral("fExport"));
    setWindowTitle(Translated("Экспорт рисунка"));
    setAccessibleName(windowTitle());

    cformat = new QComboBox(this);
    cformat->setObjectName(QStringLiteral("cformat"));
    cformat->setAccessibleName(Translated("Формат"));
    cformat->addItem(Translated("PNG (точечный рисунок)"), static_cast<int>(TPictureFormat::kPng));
    cformat->addItem(Translated("SVG (векторный)"), static_cast<int>(TPictureFormat::kSvg));
    cformat->addItem(Translated("PDF (векторный)"), static_cast<int>(TPictureFormat::kPdf));

    // Each starting side is held to 1..kMaxPictureSide, so a view with no size yet starts at 1 and
    // not at 0, which the boxes do not take.
    const int w = std::clamp(viewWidth, 1, kMaxPictureSide);
    const int h = std::clamp(viewHeight, 1, kMaxPictureSide);
    ewidth = SideBox(this, "ewidth", Translated("Ширина"), w);
    eheight = SideBox(this, "eheight", Translated("Высота"), h);
    bviewsize = new QPushButton(Translated("Размер вида"), this);
    bviewsize->setObjectName(QStringLiteral("bviewsize"));
    bviewsize->setAccessibleName(Translated("Размер вида"));
    // Push buttons in a dialog are auto-default, so Enter could press this one and reset the size
    // instead of confirming the dialog.
    bviewsize->setAutoDefault(false);
    // w and h are captured by value: the button returns to the clamped size the dialog opened
    // with, whatever was typed since.
    connect(bviewsize, &QPushButton::clicked, this, [this, w, h] {
        ewidth->setValue(w);
        eheight->setValue(h);
    });

    auto* size = new QHBoxLayout;
    size->addWidget(ewidth);
    size->addWidget(eheight);
    size->addWidget(bviewsize);
    auto* form = new QFormLayout(this);
    form->addRow(Translated("&Формат:"), cformat);
    // The row's field is a layout, which no caption can take as its buddy:
    // the caption names the width, so its letter leads there and its "&"
    // does not show.
    auto* sizeLabel = new QLabel(Translated("&Ширина и высота:"), this);
    sizeLabel->setObjectName(QStringLiteral("lsize"));
    sizeLabel->setBuddy(ewidth);
    form->addRow(sizeLabel, size);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(Translated("Сохранить…"));
    buttons->button(QDialogButtonBox::Cancel)->setText(Translated("Отмена"));
    // accept is virtual, so the connection through QDialog's pointer still runs this class's
    // override with its size check.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

// The format is read from the item's data, not from its row, so the entries can be reordered
// without changing what is chosen.
TViewExport TViewExportDialog::Choice() const {
    return {static_cast<TPictureFormat>(cformat->currentData().toInt()), ewidth->value(),
            eheight->value()};
}

void TViewExportDialog::accept() {
    const TViewExport choice = Choice();
    // Returning without QDialog::accept keeps the dialog open with the typed values, so the user
    // can correct them. A side of 9000 gets this far because the boxes take up to 99999.
    if (!PictureSizeFits(choice.width, choice.height)) {
        ShowErrorBox(SizeRefusal(choice.width, choice.height).toStdString());
        return;
    }
    QDialog::accept();
}

void SaveViewPicture(const TExplorerView& view, const TViewExport& choice, const QString& path,
                     const TPictureSupport& support) {
    // Always throws, so a call to fail also ends the function; the steps after each call rely on
    // that.
    const auto fail = [&](const QString& reason) {
        throw EPlotExportError(QStringLiteral("Cannot save the picture to %1: %2")
                                   .arg(path, reason)
                                   .toUtf8()
                                   .toStdString());
    };
    // QSaveFile writes to a temporary file and puts it in place of path in commit(), so leaving at
    // any point before that keeps the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(file.errorString());
    try {
        WritePicture(
            choice.format, choice.width, choice.height,
            [&](TSurface& surface) { view.DrawExported(surface); }, file, support);
    } catch (const EPlotExportError& e) {
        // Drops the temporary file, then throws again with the path added to the reason. For an
        // exception of another type, the QSaveFile destructor discards what was written.
        file.cancelWriting();
        fail(QString::fromStdString(e.Message()));
    }
    // commit() also fails when an earlier write to the file did, so a full disk is reported here
    // even if the drawing went through.
    if (!file.commit())
        fail(file.errorString());
}

void ExportView(QWidget* parent, const TExplorerView& view) {
    // Widget sizes are logical, the picture's are device pixels: a view 800 wide at a ratio of
    // 1.25 gives 1000.
    const double scale = view.devicePixelRatioF();
    TViewExportDialog dialog(parent, static_cast<std::int32_t>(std::lround(view.width() * scale)),
                             static_cast<std::int32_t>(std::lround(view.height() * scale)));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const TViewExport choice = dialog.Choice();
    const QString extension = QString::fromLatin1(PictureExtension(choice.format));
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The empty answer is tested by itself because QDir takes an empty path as the current
    // directory, which would pass exists().
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    // Qt's own dialog, as the plots' "Save as PNG" uses: the same on every
    // desktop and on the accessibility bus.
    QFileDialog files(parent, Translated("Сохранить рисунок"),
                      QDir(folder).filePath(QStringLiteral("vitrell-view.") + extension),
                      Translated("Рисунки %1 (*.%2)").arg(extension.toUpper(), extension));
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setAcceptMode(QFileDialog::AcceptSave);
    files.setFileMode(QFileDialog::AnyFile);
    // Added only to a name typed without a suffix. A different suffix typed by the user stays, and
    // the format written is still the one from the first dialog.
    files.setDefaultSuffix(extension);
    if (files.exec() != QDialog::Accepted || files.selectedFiles().isEmpty())
        return;
    const QString path = files.selectedFiles().constFirst();
    ShowFailures([&] { SaveViewPictureWithProgress(parent, view, choice, path); });
}
