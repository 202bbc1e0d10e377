// vitrell-cli's entry point: the platform's parts for CliMain. With Qt, the
// locale's separator is read as the window reads it, and pictures are drawn on
// the offscreen platform, started only when a picture is asked for.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_main.h"

#if VITRELL_CLI_PICTURES
#include <QGuiApplication>

#include "cli/qt_pictures.h"
#include "qtgui/locale_separator.h"

namespace {

// Standard error carries failures only: Qt's notes about the environment
// (no runtime folder, no session bus) are dropped, its errors kept.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "vitrell-cli: %s\n", message.toLocal8Bit().constData());
}

}  // namespace
#endif

namespace {

// A standard stream closed by the caller (">&-") is held by /dev/null opened
// the other way round, so that writing to it fails (EBADF) instead of a file
// opened later taking its number and the listing.
void HoldClosedStandardStreams() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF)
            open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    }
}

}  // namespace

int main(int argc, char** argv) {
    HoldClosedStandardStreams();
    const std::vector<std::string> args(argv + 1, argv + argc);
    TCliPlatform platform;
    platform.cores = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
#if VITRELL_CLI_PICTURES
    platform.localeSeparator = [] { return std::string(TLocaleSeparator().Current()); };
    std::unique_ptr<QGuiApplication> application;
    std::unique_ptr<TQtPictureWriter> writer;
    int qtArgc = 1;
    platform.pictures = [&]() -> TPictureWriter& {
        if (!writer) {
            // No display is needed; the glyphs are the fonts' own.
            qputenv("QT_QPA_PLATFORM", "offscreen");
            qInstallMessageHandler(QuietQtMessages);
            application = std::make_unique<QGuiApplication>(qtArgc, argv);
            writer = std::make_unique<TQtPictureWriter>();
        }
        return *writer;
    };
#else
    // Without Qt, the C library's reading of the same locale variables.
    platform.localeSeparator = [] {
        std::setlocale(LC_NUMERIC, "");
        const std::string point = std::localeconv()->decimal_point;
        std::setlocale(LC_NUMERIC, "C");
        return point.empty() ? std::string(".") : point;
    };
#endif
    return CliMain(args, platform, stdout, stderr);
}
