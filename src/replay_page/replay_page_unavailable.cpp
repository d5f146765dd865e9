/*
 * In builds without zlib, both functions throw std::runtime_error with the reason, and
 * WriteReplayPage writes no file.
 */
#include "replay_page.h"

#include <stdexcept>

namespace formicor::page {

std::string ReplayPageHtml(replay::ReplayReader &) {
    throw std::runtime_error("this build writes no page (it has no zlib); use the Linux build");
}

void WriteReplayPage(replay::ReplayReader &reader, const std::filesystem::path &) {
    ReplayPageHtml(reader);
}

} // namespace formicor::page
