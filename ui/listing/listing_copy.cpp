// The copy's bytes built line by line in slices of the clock, and its dialog.
#include "ui/listing/listing_copy.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <algorithm>
#include <new>
#include <string_view>

#include "core/exceptions.h"
#include "ui/listing/listing_text.h"
#include "ui/window/input_shield.h"
#include "ui/window/interface_language.h"

namespace {

// Between two looks at the events: the dialog moves and a cancel counts
// within this.
constexpr qint64 kSliceMs = 25;
// Lines between two looks at the clock: about 0.5 MB of a run's lines.
constexpr std::size_t kLinesPerStep = 16384;
constexpr int kBarEnd = 1000;

// For the end-to-end test only: while the file this names exists, a copy that
// shows its dialog keeps it shown once its bytes are made, looking at the
// events each slice as before. A fast machine copies 50 MB in some 50 ms, too
// short for keys typed from another process to arrive during the dialog; the
// test holds the copy open instead of hoping for a slow machine. Read once per
// copy; unset, the copy goes as without it.
constexpr const char* kHoldCopyVariable = "VITRELL_TEST_HOLD_COPY";

bool HeldOpen(const QString& holdFile) {
    return !holdFile.isEmpty() && QFileInfo::exists(holdFile);
}

// The copy's bytes, a few thousand lines at a time: the first line from its
// column, the whole lines between, the last line up to its column.
class TUtf8Copy {
public:
    TUtf8Copy(const TListingStore& store, TTextPos from, TTextPos to)
        : store_(store), from_(from), to_(to), next_(from.line) {
        // UTF-8 of whole lines and their breaks bounds the copy.
        const std::uint64_t bytes =
            store.Lines().TotalBytes(from.line, to.line + 1) + (to.line - from.line);
        store.CheckFits(bytes + kBlockBytes);
        try {
            text_.reserve(static_cast<qsizetype>(bytes));
        } catch (const std::bad_alloc&) {
            throw EOutOfMemory();
        }
        bytes_ = bytes;
    }

    std::uint64_t Bytes() const { return bytes_; }
    std::size_t LinesDone() const { return next_ - from_.line; }
    std::size_t LinesTotal() const { return to_.line - from_.line + 1; }
    bool Done() const { return done_; }

    void Step() {
        if (from_.line == to_.line) {
            Add(LineText(store_, from_.line).mid(from_.column, to_.column - from_.column));
            return Finish();
        }
        if (next_ == from_.line) {
            Add(LineText(store_, from_.line).mid(from_.column));
            text_ += '\n';
            ++next_;
        }
        const std::size_t end = std::min(to_.line, next_ + kLinesPerStep);
        store_.Lines().ForEachChunk(next_, end, [this](std::string_view chunk) {
            text_.append(chunk.data(), static_cast<qsizetype>(chunk.size()));
        });
        next_ = end;
        if (next_ == to_.line) {
            Add(LineText(store_, to_.line).left(to_.column));
            Finish();
        }
    }

    QByteArray Take() { return std::move(text_); }

private:
    void Add(const QString& part) { text_ += part.toUtf8(); }
    void Finish() {
        next_ = to_.line + 1;
        done_ = true;
    }

    const TListingStore& store_;
    TTextPos from_;
    TTextPos to_;
    std::size_t next_;
    std::uint64_t bytes_ = 0;
    bool done_ = false;
    QByteArray text_;
};

// The dialog of a copy in slices, with the window's controls shielded.
class TCopyDialog {
public:
    explicit TCopyDialog(QWidget* window)
        : dialog_(new QProgressDialog(window)),
          shield_(
              window, TInputShield::TMode::kDrop, [this] { cancelled_ = true; },
              [this] { cancelled_ = true; }) {
        dialog_->setObjectName(QStringLiteral("copyProgress"));
        dialog_->setWindowTitle(Translated("Vitrell: копирование"));
        // Modeless, as the run's dialog: closing the window must end the copy.
        dialog_->setWindowModality(Qt::NonModal);
        auto* cancel = new QPushButton(Translated("Прервать"), dialog_);
        cancel->setAutoDefault(false);
        dialog_->setCancelButton(cancel);
        dialog_->setRange(0, kBarEnd);
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        dialog_->setMinimumDuration(0);
        QObject::connect(dialog_, &QProgressDialog::canceled, [this] { cancelled_ = true; });
        QObject::connect(dialog_, &QDialog::rejected, [this] { cancelled_ = true; });
        QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
        dialog_->show();
    }
    ~TCopyDialog() {
        QGuiApplication::restoreOverrideCursor();
        delete dialog_;
    }
    TCopyDialog(const TCopyDialog&) = delete;
    TCopyDialog& operator=(const TCopyDialog&) = delete;

    bool Cancelled() const { return cancelled_; }

    void Show(std::size_t done, std::size_t total) {
        if (dialog_ == nullptr)
            return;
        const QLocale locale;
        dialog_->setLabelText(Translated("Скопировано строк: %1 из %2")
                                  .arg(locale.toString(static_cast<qulonglong>(done)),
                                       locale.toString(static_cast<qulonglong>(total))));
        dialog_->setValue(static_cast<int>(kBarEnd * done / std::max<std::size_t>(total, 1)));
    }

private:
    QPointer<QProgressDialog> dialog_;
    TInputShield shield_;
    bool cancelled_ = false;
};

}  // namespace

std::optional<QByteArray> CopyListingText(const TListingStore& store, TTextPos from, TTextPos to,
                                          QWidget* window) {
    TUtf8Copy copy(store, from, to);
    if (copy.Bytes() <= kCopyInOneGoBytes || window == nullptr) {
        while (!copy.Done())
            copy.Step();
        return copy.Take();
    }
    // Shown before the first slice, so that the input queued behind the copy
    // meets the shield rather than acting after it.
    TCopyDialog dialog(window);
    const QString holdFile = qEnvironmentVariable(kHoldCopyVariable);
    const std::uint64_t version = store.Version();
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (copy.Done())
            QThread::msleep(kSliceMs);  // held open: nothing left to make meanwhile
        else
            copy.Step();
        if (!copy.Done() && clock.elapsed() < kSliceMs)
            continue;
        clock.restart();
        dialog.Show(copy.LinesDone(), copy.LinesTotal());
        // Once more after the last slice, so that nothing given during the
        // copy acts after it.
        QCoreApplication::processEvents();
        if (dialog.Cancelled() || store.Version() != version)
            return std::nullopt;
        if (copy.Done() && !HeldOpen(holdFile))
            return copy.Take();
    }
}
