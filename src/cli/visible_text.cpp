/*
 * Turns the bytes into valid UTF-8, then escapes each C0 control, DEL, backslash and C1 character
 * byte by byte, copying every other byte as it is.
 */
#include "visible_text.h"

#include "core/host/display_text.h"

#include <cstdio>

namespace formicor::cli {

namespace {

std::string Escaped(const char *format, unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

std::string VisibleText(std::string_view bytes, bool keepLineBreaks) {
    const std::string utf8 = DisplayText(bytes);
    std::string shown;
    shown.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        // 0 past the end, so a final "\r" is escaped and a final 0xC2 is copied.
        const auto next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0U;
        if (keepLineBreaks && (byte == '\n' || (byte == '\r' && next == '\n'))) {
            shown += static_cast<char>(byte);
        } else if (byte == '\n') {
            shown += "\\n";
        } else if (byte == '\r') {
            shown += "\\r";
        } else if (byte == '\t') {
            shown += "\\t";
        } else if (byte == '\\') {
            shown += "\\\\";
        } else if (byte < 0x20 || byte == 0x7F) {
            shown += Escaped("\\x%02x", byte);
        } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
            shown += Escaped("\\u%04x", next);
            ++i;
        } else {
            shown += static_cast<char>(byte);
        }
    }
    return shown;
}

} // namespace formicor::cli
