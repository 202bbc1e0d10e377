// The one window of Vitrell.
//
// One calculation: a click on bOk (or Enter in an edit or on cdat) calls
// bOkClick, which reads the eight edit texts as they stand, wraps cdat in the
// detailed query and hands them, with the locale's decimal separator, the
// listing over mmemo and the surfaces of iimg, iimg2 and iimg3, to
// RunCalculation. The run clears the listing and the three rasters, computes
// the trajectory, appends its lines and draws the plots; back in bOkClick the
// images take the new rasters for display, and the next repaint shows them.
// A failure on the way ends the run where it stands, and ShowFailures puts its
// message in the error box; what was written and drawn before stays. A long
// run shows its progress and can be cancelled (a failure like any other), and
// closing the window cancels it and closes the window without a box.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <QTimer>
#include <QWidget>

#include "core/memory_budget.h"
#include "core/trajectory.h"
#include "qtgui/locale_separator.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TExplorerLink;
class TListingView;
class TPlotImage;
class TRunProgressDialog;
class TViewListing;

class TfMain : public QWidget {
    Q_OBJECT

public:
    // decimalPoint: where the separator is read; the system locale when empty.
    explicit TfMain(QWidget* parent = nullptr, TDecimalPointSource decimalPoint = {});
    ~TfMain() override;

    // The controls, in the order of the form; the window owns them all.
    QPushButton* bOk;
    QPushButton* bclose;
    TListingView* mmemo;
    TPlotImage* iimg;
    TPlotImage* iimg2;
    QLineEdit* eh;
    QLineEdit* ef3;
    QLineEdit* ea1;
    QLineEdit* ea2;
    QLineEdit* ea3;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QFrame* Bevel1;
    QLineEdit* ef1;
    QLineEdit* ef2;
    QLabel* Label9;
    QLabel* Label10;
    TPlotImage* iimg3;
    QLineEdit* ei;
    QLabel* Label7;
    QCheckBox* cdat;
    QPushButton* bhelp;

public slots:
    void bOkClick();
    void bhelpClick();
    void iimg2Click();
    void iimg3Click();
    void iimgClick();
    // Opens the explorer on a plot's view (Ctrl+E: on the time plot's).
    void ExploreClick(int view);

protected:
    // Enter in an edit or on the check box clicks bOk, the default button.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A change of the regional settings changes the next run's separator.
    void changeEvent(QEvent* event) override;
    // Closing during a run ends the run, without a box, then the window.
    void closeEvent(QCloseEvent* event) override;

public:
    // The budget a run's trajectory must fit in: the system's FitsInMemory
    // unless a test hands in a small one.
    void SetRunBudget(TFitsInMemory fits) { runBudget_ = std::move(fits); }
    TExplorerLink& Explorer() { return *explorer_; }

private:
    TLocaleSeparator separator_;
    // One image per row of the plot table, in its order: iimg, iimg2, iimg3.
    std::vector<TPlotImage*> plots_;
    std::unique_ptr<TViewListing> listing_;
    // The run in progress, if any, and whether the window is to close after it.
    TRunProgressDialog* run_ = nullptr;
    bool closeAfterRun_ = false;
    TFitsInMemory runBudget_ = [](std::uint64_t bytes) { return FitsInMemory(bytes); };
    // A run that ends well keeps its arrays aside for the next run of the
    // same length; after a while without one they go back to the system.
    TKeptArrays keptArrays_;
    QTimer releaseKeptArrays_;
    // The explorer, when open, and the last good run it is opened on.
    std::unique_ptr<TExplorerLink> explorer_;
};
