// The run's look at the window once it has gone on for 50 ms: every 10 ms
// all events with the window's input held, and from 0.25 s on the dialog,
// with a look every 25 ms and the input dropped. Input given to a run that
// ends before its dialog acts after it, in order; a longer run drops it.
#include "ui/window/run_progress.h"

#include <algorithm>

#include <QApplication>
#include <QLocale>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QWidget>

#include "core/exceptions.h"
#include "ui/listing/listing_view.h"
#include "ui/window/input_shield.h"
#include "ui/window/interface_language.h"

namespace {

// Until then the run does not look at the events. From then on it does, all
// of them, holding the input: Qt counts a window manager's close as input,
// so a run that kept the input queued heard the close only with its dialog,
// and closing in the first 0.1 s took 0.32-0.37 s.
constexpr qint64 kQuietMs = 50;
// Between two looks before the dialog shows: a close counts within this.
constexpr qint64 kLookBeforeDialogMs = 10;
// When the dialog shows: at the first look from then on, so that with the
// look and the dialog's first paint it stands on the screen within 0.3 s.
constexpr qint64 kDialogMs = 250;
// Between two looks at the events: the dialog moves and a cancel counts
// within this, plus one call of the hook (at most 3 ms of a detailed run).
constexpr qint64 kLookEveryMs = 25;
// The bar's scale, in tenths of a percent: the share of the steps made while
// the run steps, then of the curve points drawn, as the text above it says.
constexpr int kBarEnd = 1000;

int Share(std::int64_t done, std::int64_t total) {
    return static_cast<int>(kBarEnd * std::clamp<std::int64_t>(done, 0, total) /
                            std::max<std::int64_t>(total, 1));
}

}  // namespace

TRunProgressDialog::TRunProgressDialog(QWidget* window, const TListingView* listing, QString title)
    : window_(window), listing_(listing), title_(std::move(title)), nextLook_(kQuietMs) {
    clock_.start();
}

TRunProgressDialog::~TRunProgressDialog() {
    delete dialog_;
}

void TRunProgressDialog::Reached(const TRunReach& reach) {
    Look([&] { UpdateDialog(reach); });
}

void TRunProgressDialog::ReachedText(const QString& text, int share) {
    Look([&] {
        dialog_->setLabelText(text);
        bar_->setFormat(QStringLiteral("%p%"));
        if (share < 0) {
            dialog_->setRange(0, 0);
        } else {
            dialog_->setRange(0, kBarEnd);
            dialog_->setValue(std::min(share, kBarEnd));
        }
    });
}

void TRunProgressDialog::Look(const std::function<void()>& update) {
    const qint64 now = clock_.elapsed();
    if (now < nextLook_)
        return;
    // Until the dialog shows, the input is held and acts after the run, as
    // if it had stayed queued; Esc cancels only a run whose dialog says what
    // it cancels.
    if (shield_ == nullptr) {
        shield_ = std::make_unique<TInputShield>(window_, TInputShield::TMode::kHold,
                                                 [this] { cancelled_ = true; });
    }
    if (dialog_ == nullptr && now >= kDialogMs)
        ShowDialog();
    nextLook_ = now + (dialog_ != nullptr ? kLookEveryMs : kLookBeforeDialogMs);
    if (dialog_ != nullptr)
        update();
    QCoreApplication::processEvents();
    if (cancelled_)
        throw ERunCancelled();
}

void TRunProgressDialog::ShowDialog() {
    auto* dialog = new QProgressDialog(window_);
    dialog->setObjectName(QStringLiteral("runProgress"));
    dialog->setWindowTitle(title_);
    // Modeless: a window blocked by a modal dialog never hears its close
    // button, and closing the window must end the run. The shield keeps the
    // input from the window's controls instead.
    dialog->setWindowModality(Qt::NonModal);
    auto* cancel = new QPushButton(Translated("Прервать"), dialog);
    // Enter pressed out of habit must not end the run; Esc and a click do.
    cancel->setAutoDefault(false);
    dialog->setCancelButton(cancel);
    auto* bar = new QProgressBar(dialog);
    bar->setRange(0, kBarEnd);
    dialog->setBar(bar);
    bar_ = bar;
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->setMinimumDuration(0);
    // The cancel button, Esc and the dialog's close button emit canceled; a
    // dialog dismissed any other way cancels too, rather than leaving the
    // run without one.
    connect(dialog, &QProgressDialog::canceled, this, [this] { cancelled_ = true; });
    connect(dialog, &QDialog::rejected, this, [this] { cancelled_ = true; });
    dialog_ = dialog;
    // As ever once the dialog shows, the input given to the run so far and
    // from now on is dropped: it would act after a wait on a changed screen.
    shield_->Drop();
    // The pointer shows that the dialog can be clicked while the run works.
    QGuiApplication::changeOverrideCursor(QCursor(Qt::BusyCursor));
    dialog->show();
}

void TRunProgressDialog::UpdateDialog(const TRunReach& reach) {
    const QLocale locale;
    QString text;
    if (reach.pointsTotal > 0) {
        text = Translated("Графики: %1 из %2 точек")
                   .arg(locale.toString(static_cast<qlonglong>(reach.points)),
                        locale.toString(static_cast<qlonglong>(reach.pointsTotal)));
    } else {
        text = Translated("Шаг %1 из %2")
                   .arg(locale.toString(static_cast<qlonglong>(reach.steps)),
                        locale.toString(static_cast<qlonglong>(reach.stepsTotal)));
    }
    if (listing_ != nullptr) {
        text += Translated("\nСтрок в листинге: %1")
                    .arg(locale.toString(static_cast<qulonglong>(listing_->LineCount() - 1)));
    }
    dialog_->setLabelText(text);
    const bool drawing = reach.pointsTotal > 0;
    bar_->setFormat(drawing ? Translated("Графики: %p%") : QStringLiteral("%p%"));
    dialog_->setValue(drawing ? Share(reach.points, reach.pointsTotal)
                              : Share(reach.steps, reach.stepsTotal));
}
