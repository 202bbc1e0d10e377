// The program's entry: the application, its title and icon, the one window
// and the event loop. Start-up guards itself; failures inside the window's
// handlers never reach here, the handlers show them.
#include <cstdio>
#include <memory>
#include <string>

#include <QApplication>

#include "core/exceptions.h"
#include "ui/app_icon.h"
#include "ui/error_box.h"
#include "ui/uMain.h"

namespace {

// Without an application object there is no box to show; the terminal is
// then the only place left for the message.
void ReportStartFailure(bool haveApplication, const std::string& message) {
    if (haveApplication) {
        ShowErrorBox(message);
    } else {
        std::fprintf(stderr, "Vitrell: %s\n", ErrorBoxText(message).toLocal8Bit().constData());
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    std::unique_ptr<QApplication> application;
    try {
        application = std::make_unique<QApplication>(argc, argv);
        // The title names the program to the desktop and is the error box's caption.
        QApplication::setApplicationName(QStringLiteral("Vitrell"));
        QApplication::setApplicationVersion(QStringLiteral("1.1.0.0"));
        QApplication::setWindowIcon(MicrochipIcon());
        TfMain fMain;
        fMain.show();
        QApplication::exec();
    } catch (const Exception& e) {
        ReportStartFailure(application != nullptr, e.Message());
    } catch (...) {
        ReportStartFailure(application != nullptr, {});
    }
    return 0;
}
