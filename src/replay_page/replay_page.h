#pragma once

#include "replay/replay_reader.h"

#include <filesystem>
#include <string>

namespace formicor::page {

// The whole page of a recorded contest: one HTML file that needs nothing
// else, its frames packed inside it, its script and style inline.
std::string ReplayPageHtml(replay::ReplayReader &reader);

// Writes the page to path through a file beside it that is renamed into
// place, so that a failure leaves no half page. Throws std::runtime_error
// saying what went wrong.
void WriteReplayPage(replay::ReplayReader &reader, const std::filesystem::path &path);

} // namespace formicor::page
