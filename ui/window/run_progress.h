// A long run in the window: after 50 ms the window gets its repaints and its
// close button back while the input to its controls is held for after the
// run, and after about 0.3 s a progress dialog shows how far the run is and
// offers to cancel it, and from then on the input is dropped. A short run
// sees none of this.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <functional>
#include <memory>

#include "run/run_calculation.h"
#include "ui/window/interface_language.h"

class QProgressBar;
class QWidget;
class TInputShield;
class TListingView;

class TRunProgressDialog : public QObject, public TRunProgress {
    Q_OBJECT

public:
    // window: the dialog's parent, whose controls get no input while it
    // shows; listing: counted in the dialog during a detailed run, or null;
    // title: the dialog's, for work other than a run.
    TRunProgressDialog(QWidget* window, const TListingView* listing,
                       QString title = Translated("Vitrell: расчёт"));
    ~TRunProgressDialog() override;

    // Throws ERunCancelled once Cancel or the dialog's cancel has been asked,
    // at the first look after it.
    void Reached(const TRunReach& reach) override;
    // The same for work other than a run, an export for one: text is what
    // the dialog says, share how far the bar is in tenths of a percent, or
    // -1 for a bar that only shows the work goes on.
    void ReachedText(const QString& text, int share);
    // The run ends at its next look at the events, within milliseconds.
    void Cancel() { cancelled_ = true; }
    // Whether the dialog has been shown.
    bool Shown() const { return dialog_ != nullptr; }

private:
    // The look at the events when one is due, update showing the dialog's
    // text; throws ERunCancelled after a cancel.
    void Look(const std::function<void()>& update);
    void ShowDialog();
    void UpdateDialog(const TRunReach& reach);

    QWidget* window_;
    const TListingView* listing_;
    QString title_;
    QElapsedTimer clock_;
    qint64 nextLook_;
    std::unique_ptr<TInputShield> shield_;
    QPointer<QProgressDialog> dialog_;
    QProgressBar* bar_ = nullptr;  // the dialog's, which owns it
    bool cancelled_ = false;
};
