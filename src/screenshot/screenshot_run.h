#pragma once

#include <QString>
#include <QStringList>

namespace formicor {

class TfrmArena;

// A scripted contest for the documentation's screenshot.
struct ScreenshotRun {
    QString File;
    int Frames = 300;
    // Plug-ins to select by name; empty selects every listed one.
    QStringList Plugins;
};

// Selects the plug-ins, loads them, rests the pointer on the first colony's
// home, and once run.Frames frames have run saves a grab of the window to
// run.File and quits the application (with status 1 if the grab could not
// be saved).
void ArrangeScreenshotRun(TfrmArena &window, const ScreenshotRun &run);

} // namespace formicor
