// The window shown offscreen once for all of a program's benchmarks; a failed
// run prints its message instead of opening a box that nobody closes.
#pragma once

#include <cstdio>

#include <QCoreApplication>
#include <QTest>

#include "ui/window/error_box.h"
#include "ui/window/uMain.h"

inline TfMain* ShowWindowOffscreen() {
    SetErrorSink([](const QString& text) {
        std::fprintf(stderr, "run failed: %s\n", text.toUtf8().constData());
    });
    auto* window = new TfMain;
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        std::fprintf(stderr, "the window was never shown\n");
    return window;
}
