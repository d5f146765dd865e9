#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace formicor::page {

// The bytes in base64 (RFC 4648, with '=' padding), as a browser's atob reads it.
std::string Base64(std::span<const uint8_t> bytes);

} // namespace formicor::page
