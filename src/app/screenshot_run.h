#pragma once

namespace formicor {

class TfrmArena;

// A scripted run for the screenshot of the documentation, set up only when
// the environment variable FORMICOR_SCREENSHOT names an image file: it
// selects the plug-ins named in FORMICOR_SCREENSHOT_PLUGINS (comma-separated;
// every listed one when unset), loads them, rests the pointer on the first
// colony's home, and once FORMICOR_SCREENSHOT_FRAMES frames (300 when unset)
// have run saves a grab of the window to the file and quits.
void ArrangeScreenshotRun(TfrmArena &window);

} // namespace formicor
