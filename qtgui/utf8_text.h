// The engine's UTF-8 texts as Qt strings.
#pragma once

#include <string_view>

#include <QString>

inline QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
