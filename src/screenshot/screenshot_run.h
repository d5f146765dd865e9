#pragma once

#include <QString>
#include <QStringList>

namespace formicor {

class TfrmArena;

// A scripted contest for the documentation's screenshots.
struct ScreenshotRun {
    QString File;
    int Frames = 300;
    // Plug-ins to select by name; empty selects every listed one.
    QStringList Plugins;
    // The statistics window beside the main one, both in the picture; the
    // plug-ins are then loaded by name from the program's folder in the order
    // given, the same file as often as it is named.
    bool Statistics = false;
};

// Loads the plug-ins, rests the pointer on the first colony's home, and once
// run.Frames frames have run saves a grab of the window (and of the
// statistics window beside it) to run.File and quits the application (with
// status 1 if the grab could not be saved).
void ArrangeScreenshotRun(TfrmArena &window, const ScreenshotRun &run);

} // namespace formicor
