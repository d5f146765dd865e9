/*
 * Encodes bytes as base64 text, turning each three bytes into four letters of six bits each, with
 * '=' padding after the last one or two bytes.
 */
#include "base64_text.h"

namespace formicor::page {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

char Letter(uint32_t group, unsigned shift) {
    return kAlphabet[(group >> shift) & 0x3FU];
}

} // namespace

std::string Base64(std::span<const uint8_t> bytes) {
    std::string text;
    // Four letters for each started group of three bytes: 4 bytes reserve (4 + 2) / 3 * 4 = 8.
    text.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t group =
            (uint32_t{bytes[i]} << 16U) | (uint32_t{bytes[i + 1]} << 8U) | uint32_t{bytes[i + 2]};
        text += {Letter(group, 18), Letter(group, 12), Letter(group, 6), Letter(group, 0)};
    }
    const size_t left = bytes.size() - i;
    if (left > 0) {
        uint32_t group = uint32_t{bytes[i]} << 16U;
        if (left == 2) {
            group |= uint32_t{bytes[i + 1]} << 8U;
        }
        // One byte left gives two letters and "==", and two bytes left give three letters and "=".
        text += {Letter(group, 18), Letter(group, 12), left == 2 ? Letter(group, 6) : '=', '='};
    }
    return text;
}

} // namespace formicor::page
