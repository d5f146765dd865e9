/*
 * Converts UTF-8 text, or ANSI text passed through DisplayText, into the UTF-16 strings that the
 * wide Windows API calls take.
 */
#include "wide_text.h"

#include "core/host/display_text.h"

#include <windows.h>

namespace formicor {

std::wstring WideText(std::string_view utf8) {
    // Empty input returns at once, so neither conversion call runs.
    if (utf8.empty()) {
        return {};
    }
    const int size = static_cast<int>(utf8.size());
    // The first call has no buffer, so it only measures the UTF-16 length; the second call fills a
    // string of exactly that size.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

std::wstring WideDisplayText(std::string_view ansi) {
    return WideText(DisplayText(ansi));
}

} // namespace formicor
