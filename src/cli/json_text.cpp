#include "json_text.h"

#include <cstdio>

namespace formicor::cli {

namespace {

void AppendEscaped(std::string &out, char character) {
    switch (character) {
    case '"':
        out += "\\\"";
        return;
    case '\\':
        out += "\\\\";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    default:
        break;
    }
    if (static_cast<unsigned char>(character) < 0x20) {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(character));
        out += escape;
    } else {
        out += character;
    }
}

} // namespace

std::string JsonString(std::string_view text) {
    std::string out;
    // Reserves room for the two quotes only; each escape makes the string grow past this.
    out.reserve(text.size() + 2);
    out += '"';
    for (char character : text) {
        AppendEscaped(out, character);
    }
    out += '"';
    return out;
}

} // namespace formicor::cli
