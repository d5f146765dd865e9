/*
 * Expands the %d and %s placeholders of a pattern from an argument list in one left-to-right pass.
 */
#include "text_format.h"

namespace formicor {

std::string FormatText(std::string_view pattern, std::initializer_list<TextArgument> arguments) {
    std::string line;
    line.reserve(pattern.size() + 32);
    auto next = arguments.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        // A % counts only when d or s follows it, so a trailing % or %x is copied as is.
        const bool placeholder = pattern[i] == '%' && i + 1 < pattern.size() &&
                                 (pattern[i + 1] == 'd' || pattern[i + 1] == 's');
        // Once the arguments run out, later placeholders are copied literally: "%d %d" with the
        // single argument 7 gives "7 %d".
        if (!placeholder || next == arguments.end()) {
            line += pattern[i];
            continue;
        }
        if (const auto *number = std::get_if<int32_t>(&*next)) {
            line += std::to_string(*number);
        } else {
            // The argument's own type picks the output, whichever of d or s follows the %.
            line += std::get<std::string_view>(*next);
        }
        ++next;
        // Skips the letter after the %.
        ++i;
    }
    return line;
}

} // namespace formicor
