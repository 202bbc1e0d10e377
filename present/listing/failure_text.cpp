// The failure's message and its full stop, decided on the UTF-8 text's last
// character.
#include "present/listing/failure_text.h"

#include <exception>
#include <new>

#include "core/exceptions.h"

std::string CurrentFailureMessage() {
    try {
        throw;
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::bad_alloc&) {
        return "Out of memory";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return {};
    }
}

std::string FailureText(std::string_view message) {
    std::string text(message);
    // A last byte beyond ASCII ends a character beyond ASCII, or a broken one
    // that the window shows as U+FFFD: either sorts after '.' (0x2E).
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}
