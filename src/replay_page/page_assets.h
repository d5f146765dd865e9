#pragma once

#include <string_view>

namespace formicor::page {

// The page's script and style sheet, built from replay_page.js and
// replay_page.css.
extern const std::string_view kPageScript;
extern const std::string_view kPageStyle;

} // namespace formicor::page
