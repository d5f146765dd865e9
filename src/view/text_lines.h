#pragma once

#include "core/world/color.h"

#include <optional>
#include <string>
#include <vector>

namespace formicor {

// One line of a coloured read-out. Text is valid UTF-8 (see DisplayText);
// a Color of nullopt means the system's window-text colour.
struct TextLine {
    std::string Text;
    std::optional<TColor> Color;

    bool operator==(const TextLine &) const = default;
};

using TextLines = std::vector<TextLine>;

} // namespace formicor
