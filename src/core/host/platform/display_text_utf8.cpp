/*
 * Copies bytes through as UTF-8, putting U+FFFD in place of each byte that does not begin a valid
 * sequence and resuming at the byte after it.
 */
#include "core/host/display_text.h"

#include <cstdint>

namespace formicor {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the valid UTF-8 sequence at the start of text, or 0.
size_t ValidSequenceLength(std::string_view text) {
    // The caller passes non-empty text, since the first byte is read unchecked.
    const auto lead = static_cast<uint8_t>(text[0]);
    size_t length = 0;
    uint32_t minimum = 0;
    uint32_t code = 0;
    if (lead < 0x80) {
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, minimum = 0x80, code = lead & 0x1FU;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, minimum = 0x800, code = lead & 0x0FU;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, minimum = 0x10000, code = lead & 0x07U;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<uint8_t>(text[i]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits; for example, C3 A9 gives 0x03 << 6 | 0x29 = 0xE9.
        code = (code << 6U) | (next & 0x3FU);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // Rejects overlong forms (C0 80 decodes to 0, below 0x80), values past U+10FFFF and UTF-16
    // surrogates.
    return (code < minimum || code > 0x10FFFF || surrogate) ? 0 : length;
}

} // namespace

std::string DisplayText(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        const size_t length = ValidSequenceLength(bytes);
        if (length == 0) {
            text += kReplacement;
            // Only one byte is dropped, so a valid sequence right after a bad lead byte is still
            // kept.
            bytes.remove_prefix(1);
        } else {
            text += bytes.substr(0, length);
            bytes.remove_prefix(length);
        }
    }
    return text;
}

} // namespace formicor
