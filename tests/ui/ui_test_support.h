// Shared helpers of the window tests: a listing that records its lines, a
// recorder standing in for the error box, and a shown, active window.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>

#include "present/listing/listing.h"
#include "tests/support/qstring_print.h"
#include "tests/support/recording_listing.h"
#include "ui/listing/listing_view.h"
#include "ui/window/error_box.h"
#include "ui/window/input_shield.h"
#include "ui/window/posted_work.h"
#include "ui/window/uMain.h"

using vitrell_test::TRecordingListing;

// Collects what the error box would show, for as long as it lives.
class TErrorRecorder {
public:
    TErrorRecorder() {
        SetErrorSink([this](const QString& text) { texts.append(text); });
    }
    ~TErrorRecorder() { SetErrorSink({}); }
    TErrorRecorder(const TErrorRecorder&) = delete;
    TErrorRecorder& operator=(const TErrorRecorder&) = delete;
    QStringList texts;
};

// The window as the user meets it: shown and active, so that keys, focus and
// accelerators behave as on the screen.
inline std::unique_ptr<TfMain> ShowWindow() {
    auto window = std::make_unique<TfMain>();
    window->show();
    QApplication::setActiveWindow(window.get());
    if (!QTest::qWaitForWindowActive(window.get())) {
        ADD_FAILURE() << "the window did not become active";
    }
    return window;
}

// Runs the work that the last click, key or menu entry posted (a run, a
// long copy, a dialog), as the event loop does once the handler that asked
// for it has returned, and hands on the input held meanwhile.
inline void RunPostedWork() {
    // One held event a pass; no test holds a thousand.
    for (int pass = 0; pass < 1000 && (PostedWorkWaiting() || InputHeld()); ++pass)
        QCoreApplication::processEvents();
}

// A click on the button, and what it started.
inline void ClickButton(QAbstractButton* button) {
    button->click();
    RunPostedWork();
}

// The listing's lines as the user sees them, the trailing empty editor line
// left out.
inline QStringList ListingLines(const TListingView& view) {
    QStringList lines;
    for (std::size_t i = 0; i + 1 < view.LineCount(); ++i) {
        lines.append(view.LineText(i));
    }
    return lines;
}

// The listing of the default run with "," as the separator.
inline const QStringList kDefaultRunLines = {QStringLiteral("X1.x [ 1500 ]= 4,96650248938901"),
                                             QStringLiteral("X2.x [ 1500 ]= 8,33416779155454"),
                                             QStringLiteral("X3.x [ 1500 ]= 16,0284253307036"),
                                             QStringLiteral("X.t  [ 1500 ]= 10,5"),
                                             QStringLiteral(" ")};
