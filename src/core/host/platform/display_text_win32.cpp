#include "core/host/display_text.h"

#include <windows.h>

namespace formicor {

namespace {

constexpr wchar_t kReplacement = 0xFFFD;

// Converts one character of the ANSI code page (one byte, or two for a lead
// byte of a double-byte code page) at the start of bytes. Returns the bytes
// used, or 0 when they are no valid character there.
size_t ConvertCharacter(std::string_view bytes, std::wstring &wide) {
    const size_t length =
        IsDBCSLeadByteEx(CP_ACP, static_cast<BYTE>(bytes[0])) && bytes.size() > 1 ? 2 : 1;
    wchar_t converted[2];
    const int count = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(),
                                          static_cast<int>(length), converted, 2);
    if (count <= 0) {
        return 0;
    }
    wide.append(converted, static_cast<size_t>(count));
    return length;
}

// The whole text at once when every byte is valid, else character by character.
std::wstring Widen(std::string_view bytes) {
    std::wstring wide(bytes.size(), L'\0');
    const int count = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(),
                                          static_cast<int>(bytes.size()), wide.data(),
                                          static_cast<int>(wide.size()));
    if (count > 0 || bytes.empty()) {
        wide.resize(static_cast<size_t>(count));
        return wide;
    }
    wide.clear();
    while (!bytes.empty()) {
        const size_t used = ConvertCharacter(bytes, wide);
        if (used == 0) {
            wide += kReplacement;
            bytes.remove_prefix(1);
        } else {
            bytes.remove_prefix(used);
        }
    }
    return wide;
}

std::string ToUtf8(const std::wstring &wide) {
    if (wide.empty()) {
        return {};
    }
    const int size = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
    return text;
}

} // namespace

// The bytes are in the ANSI code page: each character becomes its UTF-8
// form, and a byte that is no character there becomes U+FFFD.
std::string DisplayText(std::string_view bytes) {
    return ToUtf8(Widen(bytes));
}

} // namespace formicor
