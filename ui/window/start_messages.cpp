// Holds the toolkit's start-up messages and turns its fatal one into a line
// on standard error and exit status 1.
#include "ui/window/start_messages.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QString>
#include <QtGlobal>

namespace {

struct THeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
std::vector<THeldMessage> heldMessages;
bool holding = false;

// The only fatal message while the application object is made is the one
// that no platform could start, which on a desktop means no display.
std::string NoDisplayLine() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        display = std::getenv("WAYLAND_DISPLAY");
    }
    if (display == nullptr || *display == '\0') {
        return "Vitrell: no display to show the window on (DISPLAY is not set)";
    }
    return std::string("Vitrell: cannot open the display \"") + display + "\"";
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // Leaving here skips the abort that would follow, and the core dump.
        std::fprintf(stderr, "%s\n", NoDisplayLine().c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
    heldMessages.push_back({type, context.category ? context.category : "", text});
}

}  // namespace

TStartMessages::TStartMessages() {
    holding = true;
    previousHandler = qInstallMessageHandler(HoldMessage);
}

TStartMessages::~TStartMessages() {
    Release();
}

void TStartMessages::Release() {
    if (!holding) {
        return;
    }
    holding = false;
    qInstallMessageHandler(previousHandler);
    std::vector<THeldMessage> messages;
    messages.swap(heldMessages);
    for (const THeldMessage& message : messages) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
        qt_message_output(message.type, context, message.text);
    }
}
