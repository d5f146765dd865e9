#pragma once

#include <cstdint>

// 32-bit signed arithmetic that wraps in two's complement, as the plug-in
// contract's 32-bit world does, without undefined behaviour.
namespace formicor {

constexpr int32_t WrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

constexpr int32_t WrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

constexpr int32_t WrapMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

constexpr int32_t WrapNeg(int32_t a) {
    return WrapSub(0, a);
}

} // namespace formicor
