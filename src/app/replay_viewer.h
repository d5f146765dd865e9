#pragma once

#include "core/world/teams.h"
#include "replay/replay_markers.h"
#include "replay/replay_reader.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;

namespace formicor {

class MessageBoxes;
class TfrmArena;
class TimelineMarks;

// The timeline below the arena window in viewer mode: a slider over the
// recorded frames with marks where colonies died out and fights happened,
// play and pause, the speed, a step back and forward, and the frame shown. A
// click on the slider's bar or on the marks jumps there; N and P go to the
// next and the previous marked frame.
class ReplayViewer : public QWidget {
    Q_OBJECT

  public:
    // Puts the window into viewer mode and shows the replay's first frame.
    // A damaged replay throws FormatError.
    ReplayViewer(TfrmArena &window, replay::ReplayReader reader);

    QSlider *sldTimeline = nullptr;
    TimelineMarks *pbxMarks = nullptr;
    QPushButton *btnPlay = nullptr;
    QComboBox *cmbSpeed = nullptr;
    QPushButton *btnStepBack = nullptr;
    QPushButton *btnStepForward = nullptr;
    QLabel *lblFrame = nullptr;
    QTimer *tmrPlay = nullptr;

    // The handlers, public so that tests can drive them as the user would.
    void ShowFrame(int32_t frame);
    void btnPlayClick();
    void btnStepBackClick();
    void btnStepForwardClick();
    void cmbSpeedChange(int index);
    void tmrPlayTimer();

    int32_t CurrentFrame() const { return current_; }
    // The first marked frame (a fight or an extinction) after frame, and
    // the last one before it; frame itself when there is none.
    int32_t NextEvent(int32_t frame) const;
    int32_t PreviousEvent(int32_t frame) const;
    bool Playing() const;
    const replay::ReplayOverview &Overview() const { return overview_; }

  private:
    void CreateComponents();
    void ShowLogUpTo(int32_t frame);

    TfrmArena &window_;
    replay::ReplayReader reader_;
    replay::ReplayOverview overview_;
    std::array<bool, kTeamCount> shownTeams_{};
    // The marked frames in order.
    std::vector<int32_t> events_;
    int32_t current_ = -1;
    // The log lines the arena's log holds now.
    size_t logShown_ = 0;
};

// Opens a replay file in viewer mode over window. A file that cannot be read,
// is damaged or is not a replay is named in an error box over the window, and
// the result is null.
std::unique_ptr<ReplayViewer> OpenReplayViewer(TfrmArena &window, MessageBoxes &boxes,
                                               const std::filesystem::path &file);

} // namespace formicor
