// The run's look at the window every 25 ms once it has gone on for 0.1 s: at
// first only repaints, timers and the close button (input stays queued, as
// during a short run), from 0.25 s on the dialog with all events, the window's
// controls shielded by an event filter.
#include "ui/run_progress.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QWidget>

#include "core/exceptions.h"
#include "ui/listing_view.h"

namespace {

// Until then the run behaves exactly as it did before it had a dialog.
constexpr qint64 kQuietMs = 100;
// When the dialog shows: at the first look from then on, so that with the
// look and the dialog's first paint it stands on the screen within 0.3 s.
constexpr qint64 kDialogMs = 250;
// Between two looks at the events: the dialog moves and a cancel counts
// within this, plus one call of the hook (at most 3 ms of a detailed run).
constexpr qint64 kLookEveryMs = 25;
// The bar's scale, in tenths of a percent: the share of the steps made while
// the run steps, then of the curve points drawn, as the text above it says.
constexpr int kBarEnd = 1000;

bool IsInput(const QEvent* event) {
    switch (event->type()) {
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        default:
            return event->isInputEvent();
    }
}

int Share(std::int64_t done, std::int64_t total) {
    return static_cast<int>(kBarEnd * std::clamp<std::int64_t>(done, 0, total) /
                            std::max<std::int64_t>(total, 1));
}

}  // namespace

TRunProgressDialog::TRunProgressDialog(QWidget* window, const TListingView* listing)
    : window_(window), listing_(listing), nextLook_(kQuietMs) {
    clock_.start();
}

TRunProgressDialog::~TRunProgressDialog() {
    if (dialog_ != nullptr) {
        QApplication::instance()->removeEventFilter(this);
        delete dialog_;
    }
}

void TRunProgressDialog::Reached(const TRunReach& reach) {
    const qint64 now = clock_.elapsed();
    if (now < nextLook_)
        return;
    nextLook_ = now + kLookEveryMs;
    if (dialog_ == nullptr && now >= kDialogMs)
        ShowDialog();
    if (dialog_ != nullptr) {
        UpdateDialog(reach);
        QCoreApplication::processEvents();
    } else {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (cancelled_)
        throw ERunCancelled();
}

bool TRunProgressDialog::eventFilter(QObject* watched, QEvent* event) {
    if (IsInput(event)) {
        const auto* widget = qobject_cast<const QWidget*>(watched);
        if (widget != nullptr && widget->window() == window_) {
            // Esc cancels wherever the keyboard is: where no window manager
            // hands the dialog the keyboard, the keys still come to the window.
            if (event->type() == QEvent::KeyPress &&
                static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Escape)
                cancelled_ = true;
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void TRunProgressDialog::ShowDialog() {
    auto* dialog = new QProgressDialog(window_);
    dialog->setObjectName(QStringLiteral("runProgress"));
    dialog->setWindowTitle(QStringLiteral("Vitrell: расчёт"));
    // Modeless: a window blocked by a modal dialog never hears its close
    // button, and closing the window must end the run. The filter keeps the
    // input from the window's controls instead.
    dialog->setWindowModality(Qt::NonModal);
    auto* cancel = new QPushButton(QStringLiteral("Прервать"), dialog);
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
    QApplication::instance()->installEventFilter(this);
    // The pointer shows that the dialog can be clicked while the run works.
    QGuiApplication::changeOverrideCursor(QCursor(Qt::BusyCursor));
    dialog->show();
}

void TRunProgressDialog::UpdateDialog(const TRunReach& reach) {
    const QLocale locale;
    QString text;
    if (reach.pointsTotal > 0) {
        text = QStringLiteral("Графики: %1 из %2 точек")
                   .arg(locale.toString(static_cast<qlonglong>(reach.points)),
                        locale.toString(static_cast<qlonglong>(reach.pointsTotal)));
    } else {
        text = QStringLiteral("Шаг %1 из %2")
                   .arg(locale.toString(static_cast<qlonglong>(reach.steps)),
                        locale.toString(static_cast<qlonglong>(reach.stepsTotal)));
    }
    if (listing_ != nullptr) {
        text += QStringLiteral("\nСтрок в листинге: %1")
                    .arg(locale.toString(static_cast<qulonglong>(listing_->LineCount() - 1)));
    }
    dialog_->setLabelText(text);
    const bool drawing = reach.pointsTotal > 0;
    bar_->setFormat(drawing ? QStringLiteral("Графики: %p%") : QStringLiteral("%p%"));
    dialog_->setValue(drawing ? Share(reach.points, reach.pointsTotal)
                              : Share(reach.steps, reach.stepsTotal));
}
