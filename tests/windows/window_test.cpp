// The Windows arena window, driven through its messages under Wine.
#include "window_driver.h"

#include "contest/contest_controller.h"
#include "core/world/arena.h"
#include "core/world/teams.h"
#include "support/scoped_time_limit.h"
#include "support/test_colonies.h"
#include "windows_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace formicor::test {
namespace {

// A folder of its own with copies of built test colonies under new names
// (and any other files), removed with the object: it must outlive the
// windows over it.
class ColonyCopies {
  public:
    // Removes anything left from an earlier run with the same name before creating the folder
    // again.
    explicit ColonyCopies(const std::string &name)
        : folder_(std::filesystem::temp_directory_path() / ("formicor-" + name)) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    ~ColonyCopies() {
        // Errors are ignored so that the destructor never throws.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    void Copy(const std::string &colony, const std::string &file) const {
        // With default options, copy_file throws if the target already exists.
        std::filesystem::copy_file(TestColonyFolder() / colony, folder_ / file);
    }
    void Write(const std::string &file, const std::string &text) const {
        // The temporary stream writes the text and closes the file at the end of the statement.
        std::ofstream(folder_ / file) << text;
    }
    std::string Folder() const { return folder_.string(); }

  private:
    std::filesystem::path folder_;
};

// A table row naming a control, its expected parent and its expected geometry.
struct Placement {
    const char *name;
    // Pointers to HWND members of TfrmArena, so one table can name any control or panel.
    HWND TfrmArena::*control;
    HWND TfrmArena::*parent;
    RECT place; // left, top, width, height
    const char *caption;
};

TEST(Win32Window, CaptionClientAreaAndInitialTexts) {
    DrivenWindow window(TestColonies());
    EXPECT_EQ(WindowText(window->frmArena), "Formicor v2");
    const SIZE client = ClientSize(window->frmArena);
    // 817 is pnlAnts' left edge, 664, plus its width, 153. pnlAnts overlaps pnlControls (512 plus
    // 153, which ends at 665) by one pixel.
    EXPECT_EQ(client.cx, 817);
    EXPECT_EQ(client.cy, 512);
    // No thick frame, so the user cannot resize the window by its border.
    EXPECT_EQ(GetWindowLongW(window->frmArena, GWL_STYLE) & WS_THICKFRAME, 0);
    EXPECT_EQ(window->rtfStats.Lines(), (TextLines{{"X: 0; Y: 0", std::nullopt}}));
    EXPECT_TRUE(window->rtfColonies.Lines().empty());
    EXPECT_EQ(window->memLog.Text(), L"");
}

TEST(Win32Window, EveryControlAtItsPlaceWithItsCaption) {
    DrivenWindow window(TestColonies());
    const Placement table[] = {
        {"pnlControls", &TfrmArena::pnlControls, &TfrmArena::frmArena, {512, 0, 153, 512}, ""},
        {"lblSteps", &TfrmArena::lblSteps, &TfrmArena::pnlControls, {1, 1, 152, 16}, "Steps: 0"},
        {"lblFood", &TfrmArena::lblFood, &TfrmArena::pnlControls, {1, 14, 152, 16}, "Food: 0"},
        {"chkHideScents",
         &TfrmArena::chkHideScents,
         &TfrmArena::pnlControls,
         {8, 428, 137, 17},
         "Hide scents"},
        {"btnStart", &TfrmArena::btnStart, &TfrmArena::pnlControls, {8, 448, 137, 25}, "Restart"},
        {"btnQuit", &TfrmArena::btnQuit, &TfrmArena::pnlControls, {8, 480, 105, 25}, "Quit"},
        {"btnAntpanel", &TfrmArena::btnAntpanel, &TfrmArena::pnlControls, {120, 479, 25, 25}, "<<"},
        {"pnlAnts", &TfrmArena::pnlAnts, &TfrmArena::frmArena, {664, 0, 153, 512}, ""},
        {"flsAIs", &TfrmArena::flsAIs, &TfrmArena::pnlAnts, {0, 0, 153, 441}, ""},
        {"btnLoad", &TfrmArena::btnLoad, &TfrmArena::pnlAnts, {8, 448, 137, 25}, "Load"},
        {"btnStep", &TfrmArena::btnStep, &TfrmArena::pnlAnts, {64, 480, 81, 25}, "Step"},
        {"chkPause", &TfrmArena::chkPause, &TfrmArena::pnlAnts, {8, 484, 137, 17}, "Pause"},
    };
    for (const Placement &row : table) {
        HWND control = (*window).*row.control;
        EXPECT_EQ(GetParent(control), (*window).*row.parent) << row.name;
        const RECT place = PlaceInParent(control);
        EXPECT_EQ(place.left, row.place.left) << row.name;
        EXPECT_EQ(place.top, row.place.top) << row.name;
        // Here right and bottom hold the width and height, as PlaceInParent returns them.
        EXPECT_EQ(place.right, row.place.right) << row.name;
        EXPECT_EQ(place.bottom, row.place.bottom) << row.name;
        EXPECT_EQ(WindowText(control), row.caption) << row.name;
    }
    // The field and text views are wrapper objects, so their windows are reached through Handle().
    const std::pair<HWND, RECT> views[] = {
        {window->pbxField.Handle(), {0, 0, 512, 512}},
        {window->rtfStats.Handle(), {1, 28, 152, 85}},
        {window->rtfColonies.Handle(), {1, 112, 152, 201}},
        {window->memLog.Handle(), {1, 312, 152, 113}},
    };
    for (const auto &[view, expected] : views) {
        const RECT place = PlaceInParent(view);
        EXPECT_EQ(place.left, expected.left);
        EXPECT_EQ(place.top, expected.top);
        EXPECT_EQ(place.right, expected.right);
        EXPECT_EQ(place.bottom, expected.bottom);
    }
    EXPECT_TRUE(GetWindowLongW(window->memLog.Handle(), GWL_STYLE) & WS_VSCROLL);
    EXPECT_TRUE(GetWindowLongW(window->flsAIs, GWL_STYLE) & LBS_MULTIPLESEL);
    EXPECT_EQ(SendMessageW(window->flsAIs, LB_GETITEMHEIGHT, 0, 0), 16);
}

TEST(Win32Window, TabOrderWithinThePanels) {
    DrivenWindow window(TestColonies());
    // The list ends with btnStart again, which checks that tabbing wraps from the last stop back
    // to the first.
    const HWND order[] = {window->btnStart,        window->rtfStats.Handle(),
                          window->memLog.Handle(), window->btnAntpanel,
                          window->btnQuit,         window->rtfColonies.Handle(),
                          window->chkHideScents,   window->flsAIs,
                          window->btnLoad,         window->btnStep,
                          window->chkPause,        window->btnStart};
    for (size_t i = 1; i < std::size(order); ++i) {
        // Each stop must lead to the next one in the list.
        EXPECT_EQ(GetNextDlgTabItem(window->frmArena, order[i - 1], FALSE), order[i])
            << "after stop " << i - 1;
    }
}

TEST(Win32Window, PanelToggleResizesTheClientArea) {
    DrivenWindow window(TestColonies());
    Click(window->btnAntpanel);
    EXPECT_EQ(WindowText(window->btnAntpanel), ">>");
    EXPECT_FALSE(IsWindowVisible(window->pnlAnts));
    // With pnlAnts hidden, the client width becomes 665, where pnlControls ends (512 + 153).
    EXPECT_EQ(ClientSize(window->frmArena).cx, 665);
    EXPECT_EQ(ClientSize(window->frmArena).cy, 512);
    Click(window->btnAntpanel);
    EXPECT_EQ(WindowText(window->btnAntpanel), "<<");
    EXPECT_TRUE(IsWindowVisible(window->pnlAnts));
    EXPECT_EQ(ClientSize(window->frmArena).cx, 817);
}

TEST(Win32Window, ListShowsTheLibrariesOfItsFolderSorted) {
    DrivenWindow window(TestColonies());
    const LRESULT count = SendMessageW(window->flsAIs, LB_GETCOUNT, 0, 0);
    // More than five entries, so the ordering check covers several comparisons.
    ASSERT_GT(count, 5);
    std::wstring previous;
    for (LRESULT row = 0; row < count; ++row) {
        // LB_GETTEXTLEN leaves out the terminator; the string's own terminating position receives
        // it.
        std::wstring item(static_cast<size_t>(SendMessageW(window->flsAIs, LB_GETTEXTLEN, row, 0)),
                          L'\0');
        SendMessageW(window->flsAIs, LB_GETTEXT, row, reinterpret_cast<LPARAM>(item.data()));
        EXPECT_EQ(item.substr(item.size() - 4), L".dll");
        // The first item is compared against an empty string. Strictly increasing order also rules
        // out duplicates, and comparison is by character code.
        EXPECT_LT(previous, item);
        previous = item;
    }
}

// Each event stands for one message or one click, sent by Apply.
enum class Event {
    WindowDeactivated,
    WindowActivated,
    ApplicationInactive,
    ApplicationActive,
    PauseClick,
    PauseLetterKey,
    Step,
    Restart,
};

void Apply(TfrmArena &window, Event event) {
    switch (event) {
    case Event::WindowDeactivated:
        SendMessageW(window.frmArena, WM_ACTIVATE, WA_INACTIVE, 0);
        break;
    case Event::WindowActivated:
        SendMessageW(window.frmArena, WM_ACTIVATE, WA_ACTIVE, 0);
        break;
    case Event::ApplicationInactive:
        SendMessageW(window.frmArena, WM_ACTIVATEAPP, FALSE, 0);
        break;
    case Event::ApplicationActive:
        SendMessageW(window.frmArena, WM_ACTIVATEAPP, TRUE, 0);
        break;
    case Event::PauseClick:
        Click(window.chkPause);
        break;
    case Event::PauseLetterKey:
        // The letter goes straight to the Pause check box, as a key press would when it has focus.
        SendMessageW(window.chkPause, WM_CHAR, L'p', 0);
        break;
    case Event::Step:
        Click(window.btnStep);
        break;
    case Event::Restart:
        Click(window.btnStart);
        break;
    }
}

// The state expected after an event: whether frames run, and the value of
// OutstandingDeactivations.
struct RunStopStep {
    Event event;
    bool running;
    int32_t count;
};

struct RunStopCase {
    const char *name;
    std::vector<RunStopStep> steps;
};

// The rules themselves are the contest controller's (tests/contest); here
// the window's messages and controls reach them.
TEST(Win32Window, MessagesAndControlsReachTheRunStopRules) {
    using enum Event;
    // Each event is traced in turn. In the first case, the application going inactive stops frames
    // with a count of 1, and the window's own deactivation leaves the count at 1. Reactivating the
    // window resumes frames with a count of 0.
    const RunStopCase cases[] = {
        {"focus lost and regained, both notifications counted once",
         {{ApplicationInactive, false, 1},
          {WindowDeactivated, false, 1},
          {WindowActivated, true, 0},
          {ApplicationActive, true, 0}}},
        {"a letter key on checked Pause counts once more; unchecking resumes",
         {{PauseClick, false, 1}, {PauseLetterKey, false, 2}, {PauseClick, true, 0}}},
        {"Step and Restart touch neither the timer nor the count",
         {{PauseClick, false, 1},
          {Step, false, 1},
          {Restart, false, 1},
          {PauseClick, true, 0},
          {Step, true, 0}}},
    };
    for (const RunStopCase &runStop : cases) {
        // A fresh window for each case, so counts never carry over between cases.
        DrivenWindow window(TestColonies());
        ASSERT_TRUE(window->FramesRunning()) << runStop.name;
        for (size_t i = 0; i < runStop.steps.size(); ++i) {
            const RunStopStep &step = runStop.steps[i];
            Apply(*window, step.event);
            EXPECT_EQ(window->FramesRunning(), step.running) << runStop.name << ", step " << i;
            EXPECT_EQ(window->OutstandingDeactivations(), step.count)
                << runStop.name << ", step " << i;
        }
    }
}

TEST(Win32Window, StepRunsOneFrameAndRestartShowsTheFirstFrame) {
    DrivenWindow window(TestColonies());
    Click(window->chkPause);
    ASSERT_TRUE(SelectPlugins(*window, {"idle.dll"}));
    Click(window->btnLoad);
    // Load itself runs one frame, so the count starts at 1 and two Steps take it to 3.
    EXPECT_EQ(WindowText(window->lblSteps), "Steps: 1");
    Click(window->btnStep);
    Click(window->btnStep);
    EXPECT_EQ(WindowText(window->lblSteps), "Steps: 3");
    EXPECT_EQ(window->CurrentArena().StepCount, 3);
    Click(window->btnStart);
    // Restart goes back to frame 1 and stays paused, with team 0's ant on its home.
    EXPECT_EQ(WindowText(window->lblSteps), "Steps: 1");
    EXPECT_FALSE(window->FramesRunning());
    EXPECT_NE(window->CurrentArena().AntOn(TeamHomes[0]), nullptr);
}

TEST(Win32Window, LoadFailureBoxStopsFramesWhileOpen) {
    DrivenWindow window(TestColonies());
    ASSERT_TRUE(SelectPlugins(*window, {"idle.dll", "win_no_exec.dll", "win_init_refused.dll"}));
    bool runningWhileOpen = true;
    int32_t countWhileOpen = 0;
    BOOL enabledWhileOpen = TRUE;
    // Runs inside the box's modal loop, so it records the state while the box is open.
    window.boxes.whileOpen = [&] {
        runningWhileOpen = window->FramesRunning();
        countWhileOpen = window->OutstandingDeactivations();
        enabledWhileOpen = IsWindowEnabled(window->frmArena);
    };
    Click(window->btnLoad);
    // In list order: win_init_refused.dll in slot 1, win_no_exec.dll in slot 2.
    ASSERT_EQ(window.boxes.Boxes.size(), 2U);
    EXPECT_EQ(window.boxes.Boxes[0].Text.rfind(
                  "an error occured while loading win_init_refused.dll\r\n\r\n", 0),
              0U);
    EXPECT_EQ(window.boxes.Boxes[1].Text.rfind("Couldnt find ExecAI in target DLL\r\n\r\n", 0), 0U);
    EXPECT_FALSE(runningWhileOpen);
    EXPECT_GE(countWhileOpen, 1);
    EXPECT_FALSE(enabledWhileOpen);
    // After the boxes close, frames run again and the count drops back to 0.
    EXPECT_TRUE(window->FramesRunning());
    EXPECT_EQ(window->OutstandingDeactivations(), 0);
    // Only the colony that loaded, idle.dll in slot 0, takes part in the match.
    EXPECT_TRUE(window->Contest().PlayingTeams()[0]);
    EXPECT_FALSE(window->Contest().PlayingTeams()[1]);
    EXPECT_FALSE(window->Contest().PlayingTeams()[2]);
}

// The lead text of a box, and the system error code whose text follows it after a blank line.
struct LoadFailure {
    const char *file;
    std::string lead;
    DWORD code;
};

// Each failure's box is an error box that shows the whole message, down to
// the system's text after the blank line.
TEST(Win32Window, LoadFailureBoxesShowTheWholeTextWithTheErrorIcon) {
    ColonyCopies folder("load-failures");
    // A text file under a .dll name, so loading fails with ERROR_BAD_EXE_FORMAT.
    folder.Write("not_a_library.dll", "no library in here\n");
    folder.Copy("win_init_refused.dll", "win_init_refused.dll");
    folder.Copy("win_no_exec.dll", "win_no_exec.dll");
    const LoadFailure failures[] = {
        {"not_a_library.dll", "an error occured while loading not_a_library.dll",
         ERROR_BAD_EXE_FORMAT},
        {"win_init_refused.dll", "an error occured while loading win_init_refused.dll",
         ERROR_DLL_INIT_FAILED},
        {"win_no_exec.dll", "Couldnt find ExecAI in target DLL", ERROR_PROC_NOT_FOUND},
    };
    // Declared after folder, so the window is destroyed first, as ColonyCopies requires.
    DrivenWindow window(folder.Folder());
    Click(window->chkPause);
    ASSERT_TRUE(
        SelectPlugins(*window, {"not_a_library.dll", "win_init_refused.dll", "win_no_exec.dll"}));
    Click(window->btnLoad);
    ASSERT_EQ(window.boxes.Boxes.size(), std::size(failures));
    // The shared system error icon; the handle the box's icon control holds must match it.
    const HICON errorIcon = LoadIcon(nullptr, IDI_ERROR);
    for (size_t i = 0; i < std::size(failures); ++i) {
        const LoadFailure &failure = failures[i];
        const ClosingMessageBoxes::Shown &box = window.boxes.Boxes[i];
        // The expected system text, built from the error code and the file's absolute path.
        const std::string systemText = SystemText(
            failure.code,
            std::filesystem::absolute(std::filesystem::path(folder.Folder()) / failure.file)
                .string());
        EXPECT_FALSE(systemText.empty()) << failure.file;
        EXPECT_EQ(box.Kind, MessageKind::Error) << failure.file;
        EXPECT_EQ(box.Text, failure.lead + "\r\n\r\n" + systemText) << failure.file;
        // The open box shows the whole message, with nothing cut off.
        EXPECT_EQ(box.BoxText, box.Text) << failure.file;
        EXPECT_EQ(box.BoxIcon, errorIcon) << failure.file;
    }
}

TEST(Win32Window, BoxOverPausedWindowLeavesItPaused) {
    DrivenWindow window(TestColonies());
    Click(window->chkPause);
    ASSERT_TRUE(SelectPlugins(*window, {"win_no_exec.dll"}));
    int32_t countWhileOpen = 0;
    window.boxes.whileOpen = [&] { countWhileOpen = window->OutstandingDeactivations(); };
    Click(window->btnLoad);
    ASSERT_EQ(window.boxes.Boxes.size(), 1U);
    // Pause already holds one count; the open box adds a second.
    EXPECT_EQ(countWhileOpen, 2);
    EXPECT_FALSE(window->FramesRunning());
    // When the box closes, the count returns to Pause's single one and frames stay stopped.
    EXPECT_EQ(window->OutstandingDeactivations(), 1);
}

TEST(Win32Window, FaultingColonyEndsTheFrameWithAnErrorBox) {
    DrivenWindow window(TestColonies());
    Click(window->chkPause);
    ASSERT_TRUE(SelectPlugins(*window, {"frame_fault_third_step.dll"}));
    // Load runs frame 1 and the first Step runs frame 2; the second Step reaches frame 3, where
    // the colony faults.
    Click(window->btnLoad);
    Click(window->btnStep);
    EXPECT_TRUE(window.boxes.Boxes.empty());
    Click(window->btnStep);
    ASSERT_EQ(window.boxes.Boxes.size(), 1U);
    EXPECT_EQ(window.boxes.Boxes[0].Kind, MessageKind::Error);
    EXPECT_EQ(window.boxes.Boxes[0].Text.rfind(
                  "The plug-in of FaultsThirdStep (team 0) failed in ExecAI at frame 3", 0),
              0U)
        << window.boxes.Boxes[0].Text;
    EXPECT_EQ(WindowText(window->lblSteps), "Steps: 3");
    EXPECT_FALSE(window->FramesRunning());
    // The one remaining count is held by Pause, which the fault leaves checked.
    EXPECT_EQ(window->OutstandingDeactivations(), 1);
    Click(window->btnStep);
    // Stepping still works after the fault and runs frame 4.
    EXPECT_EQ(WindowText(window->lblSteps), "Steps: 4");
}

// As in the Qt window, a fault pauses running frames: Pause shows checked
// and the caption says so, until the user unchecks it.
TEST(Win32Window, FaultPausesRunningFrames) {
    DrivenWindow window(TestColonies());
    ASSERT_TRUE(SelectPlugins(*window, {"frame_fault_third_step.dll"}));
    // Load with Pause unchecked, so frames are running when the fault comes.
    Click(window->btnLoad);
    ASSERT_TRUE(window->FramesRunning());
    Click(window->btnStep);
    Click(window->btnStep);
    ASSERT_EQ(window.boxes.Boxes.size(), 1U);
    EXPECT_EQ(window.boxes.Boxes[0].Kind, MessageKind::Error);
    EXPECT_EQ(SendMessageW(window->chkPause, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(WindowText(window->frmArena), "Formicor v2 - paused");
    EXPECT_FALSE(window->FramesRunning());
    EXPECT_EQ(window->OutstandingDeactivations(), 1);
    // Unchecking Pause releases the last count and restores the plain caption.
    Click(window->chkPause);
    EXPECT_TRUE(window->FramesRunning());
    EXPECT_EQ(WindowText(window->frmArena), "Formicor v2");
}

// A colony that aborts (a failed assert) or never returns ends its match
// process: the box says where and why, the window stays open and paused with
// the last frame, and Restart plays anew in a fresh match.
TEST(Win32Window, AMatchThatEndsLeavesTheWindowOpenAndRestartPlaysAgain) {
    struct Ending {
        const char *file;
        const char *steps;
        const char *text;
    };
    const Ending endings[] = {
        {"runner_abort.dll", "Steps: 2",
         "The match process ended in ExecAI of Asserter (team 0) at frame 3: abort() called."},
        {"runner_hang.dll", "Steps: 1",
         "The match process ended in ExecAI of Spinner (team 0) at frame 2: no answer within "
         "2300 ms, so it was stopped."},
    };
    const ScopedCallTimeLimit limit{300};
    for (const Ending &ending : endings) {
        SCOPED_TRACE(ending.file);
        DrivenWindow window(TestColonies());
        Click(window->chkPause);
        ASSERT_TRUE(SelectPlugins(*window, {ending.file}));
        Click(window->btnLoad);
        // At most three Steps, stopping once a box appears. The abort at frame 3 takes two Steps
        // and leaves "Steps: 2"; the hang at frame 2 takes one and leaves "Steps: 1".
        for (int k = 0; k < 3 && window.boxes.Boxes.empty(); ++k) {
            Click(window->btnStep);
        }
        ASSERT_EQ(window.boxes.Boxes.size(), 1U);
        EXPECT_EQ(window.boxes.Boxes[0].Kind, MessageKind::Error);
        EXPECT_EQ(window.boxes.Boxes[0].Text, ending.text);
        EXPECT_EQ(WindowText(window->lblSteps), ending.steps);
        EXPECT_TRUE(IsWindowVisible(window->frmArena));
        EXPECT_EQ(SendMessageW(window->chkPause, BM_GETCHECK, 0, 0), BST_CHECKED);
        Click(window->btnStart);
        EXPECT_EQ(WindowText(window->lblSteps), "Steps: 1");
        // The fresh match runs its first frame without adding another box.
        EXPECT_EQ(window.boxes.Boxes.size(), 1U);
    }
}

TEST(Win32Window, ReadOutsShowColoniesInTeamColoursAndAnsiNames) {
    DrivenWindow window(TestColonies());
    Click(window->chkPause);
    ASSERT_TRUE(SelectPlugins(*window, {"app_logger.dll", "render_latin1_name.dll"}));
    Click(window->btnLoad);
    const TextLines &panel = window->rtfColonies.Lines();
    // Four lines per colony, so two colonies give 8.
    ASSERT_EQ(panel.size(), 8U);
    EXPECT_EQ(panel[0], (TextLine{"Logger", TeamColors[0].Packed()}));
    EXPECT_EQ(panel[1], (TextLine{"  At: 1", std::nullopt}));
    // The name's last byte is e acute in the ANSI code page.
    EXPECT_EQ(panel[4], (TextLine{"Fourmi\xC3\xA9", TeamColors[1].Packed()}));
    // Each frame adds one log line; Load ran frame 1 and the Step below runs frame 2.
    EXPECT_EQ(window->memLog.Text(), L"DLL: Logger at work");
    Click(window->btnStep);
    EXPECT_EQ(window->memLog.Text(), L"DLL: Logger at work\r\nDLL: Logger at work");

    const TCell home = TeamHomes[1];
    // Each cell is 8 pixels wide, so X * 8 + 7 and Y * 8 + 3 fall inside the home cell.
    SendMessageW(window->pbxField.Handle(), WM_MOUSEMOVE, 0,
                 MAKELPARAM(home.X * 8 + 7, home.Y * 8 + 3));
    const TextLines &inspector = window->rtfStats.Lines();
    ASSERT_GE(inspector.size(), 2U);
    EXPECT_EQ(inspector[0].Text, "X: " + std::to_string(home.X) + "; Y: " + std::to_string(home.Y));
    EXPECT_EQ(inspector[1].Text, "Ant of Fourmi\xC3\xA9");
}

SCROLLINFO VerticalScroll(HWND view) {
    SCROLLINFO scroll{};
    scroll.cbSize = sizeof scroll;
    // SIF_ALL fills in the range, the page size and the position together.
    scroll.fMask = SIF_ALL;
    GetScrollInfo(view, SB_VERT, &scroll);
    return scroll;
}

bool HasScrollBar(HWND view) {
    return (GetWindowLongW(view, GWL_STYLE) & WS_VSCROLL) != 0;
}

// Twelve colonies fill four lines each, more than the panel shows: a scroll
// bar comes, moves the lines, keeps its place from frame to frame and goes
// when the lines fit again. The wheel scrolls the panel under the pointer
// while another control has the focus.
TEST(Win32Window, ColonyPanelScrollsWhenItHoldsMoreLinesThanItShows) {
    ColonyCopies folder("twelve-colonies");
    std::vector<std::string> files;
    for (int team = 1; team <= 12; ++team) {
        // The names run from idle_11 to idle_22, so the list's sorted order is also team order.
        files.push_back("idle_" + std::to_string(team + 10) + ".dll");
        folder.Copy("idle.dll", files.back());
    }
    DrivenWindow window(folder.Folder());
    Click(window->chkPause);
    const HWND view = window->rtfColonies.Handle();
    ASSERT_TRUE(SelectPlugins(*window, {files[0]}));
    Click(window->btnLoad);
    // A single colony gives four lines, which fit without a scroll bar.
    ASSERT_EQ(window->rtfColonies.Lines().size(), 4U);
    EXPECT_FALSE(HasScrollBar(view));

    ASSERT_TRUE(SelectPlugins(*window, files));
    Click(window->btnLoad);
    // 12 colonies times 4 lines gives 48 lines, so the range is 0 to 47.
    ASSERT_EQ(window->rtfColonies.Lines().size(), 48U);
    EXPECT_TRUE(HasScrollBar(view));
    const SCROLLINFO scroll = VerticalScroll(view);
    EXPECT_EQ(scroll.nMin, 0);
    EXPECT_EQ(scroll.nMax, 47);
    // The fifth colony's name, line 16, is out of sight.
    EXPECT_GT(scroll.nPage, 0U);
    EXPECT_LE(scroll.nPage, 16U);
    // The first visible line when scrolled to the bottom; for example, a page of 13 lines gives
    // 35.
    const int last = 48 - static_cast<int>(scroll.nPage);

    SendMessageW(view, WM_VSCROLL, SB_LINEDOWN, 0);
    SendMessageW(view, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(window->rtfColonies.FirstVisibleLine(), 2);
    EXPECT_EQ(VerticalScroll(view).nPos, 2);
    Click(window->btnStep);
    // Running a frame rewrites the lines but keeps the scroll position at 2.
    EXPECT_EQ(window->rtfColonies.FirstVisibleLine(), 2);
    EXPECT_EQ(VerticalScroll(view).nPos, 2);

    RECT place{};
    GetWindowRect(view, &place);
    SetFocus(window->btnStart);
    // Screen coordinates of the panel's centre, as WM_MOUSEWHEEL expects.
    const LPARAM pointer =
        MAKELPARAM((place.left + place.right) / 2, (place.top + place.bottom) / 2);
    SendMessageW(window->btnStart, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), pointer);
    EXPECT_EQ(window->rtfColonies.FirstVisibleLine(), 5);
    EXPECT_EQ(VerticalScroll(view).nPos, 5);
    SendMessageW(view, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(window->rtfColonies.FirstVisibleLine(), last);
    EXPECT_EQ(VerticalScroll(view).nPos, last);
    SendMessageW(view, WM_VSCROLL, SB_PAGEUP, 0);
    // Page up moves back by exactly one page from the bottom.
    EXPECT_EQ(window->rtfColonies.FirstVisibleLine(), last - static_cast<int>(scroll.nPage));

    // Index -1 with FALSE clears every selection, so only files[0] stays selected.
    SendMessageW(window->flsAIs, LB_SETSEL, FALSE, -1);
    ASSERT_TRUE(SelectPlugins(*window, {files[0]}));
    Click(window->btnLoad);
    // Four lines fit again: the view goes back to the top and the scroll bar goes away.
    EXPECT_EQ(window->rtfColonies.FirstVisibleLine(), 0);
    EXPECT_FALSE(HasScrollBar(view));
}

// The picture of the panel where the two labels lie, after what is waiting
// to be painted has been painted (or the whole panel painted anew), as rows
// of red, green, blue.
struct LabelsArea {
    // A true RECT here, with right and bottom as edges rather than a width and height.
    RECT place; // within the panel
    std::vector<uint8_t> Capture(HWND panel, bool paintAnew) const {
        if (paintAnew) {
            RedrawWindow(panel, nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        }
        // Paints only what is pending, unless paintAnew has just invalidated the panel and all its
        // children.
        UpdateWindow(panel);
        HDC dc = GetDC(panel);
        std::vector<uint8_t> rgb = ScreenPixels(dc, place.left, place.top, place.right - place.left,
                                                place.bottom - place.top);
        ReleaseDC(panel, dc);
        return rgb;
    }
};

// Steps and Food overlap by a few rows: each label's text shows whole over
// the other, and a label's new text leaves nothing of the old one.
TEST(Win32Window, OverlappingLabelsHideNothingOfEachOther) {
    DrivenWindow window(TestColonies());
    Click(window->chkPause);
    const HWND panel = window->pnlControls;
    const RECT steps = PlaceInParent(window->lblSteps);
    const RECT food = PlaceInParent(window->lblFood);
    // PlaceInParent puts the height in bottom. With the table's values, 1 + 16 = 17, which is past
    // Food's top at 14, so the labels overlap by three rows.
    const int stepsBottom = steps.top + steps.bottom;
    ASSERT_GT(stepsBottom, food.top);
    // Spans from Steps' top-left corner to Food's bottom, Steps' width wide: {1, 1, 153, 30}.
    const LabelsArea area{
        {steps.left, steps.top, steps.left + steps.right, food.top + food.bottom}};
    const int width = area.place.right - area.place.left;

    SetWindowTextW(window->lblSteps, L"Steps: 123456");
    SetWindowTextW(window->lblFood, L"Food: 8888888");
    const std::vector<uint8_t> both = area.Capture(panel, false);
    // A full repaint must match the picture painted incrementally after the text changes.
    EXPECT_EQ(area.Capture(panel, true), both) << "a new text left pixels of the old one";
    ShowWindow(window->lblSteps, SW_HIDE);
    const std::vector<uint8_t> foodAlone = area.Capture(panel, true);
    ShowWindow(window->lblSteps, SW_SHOW);
    ShowWindow(window->lblFood, SW_HIDE);
    const std::vector<uint8_t> stepsAlone = area.Capture(panel, true);
    ShowWindow(window->lblFood, SW_SHOW);

    // Any pixel that is not the panel's background colour counts as ink.
    const COLORREF background = GetSysColor(COLOR_APPWORKSPACE);
    auto ink = [&](const std::vector<uint8_t> &rgb, size_t pixel) {
        return RGB(rgb[pixel * 3], rgb[pixel * 3 + 1], rgb[pixel * 3 + 2]) != background;
    };
    int foodInkUnderSteps = 0;
    int hidden = 0;
    // Each pixel's y is recovered from its index divided by the area's width.
    for (size_t pixel = 0; pixel < both.size() / 3; ++pixel) {
        const int y = area.place.top + static_cast<int>(pixel) / width;
        if (ink(foodAlone, pixel) && y < stepsBottom) {
            ++foodInkUnderSteps;
        }
        const std::vector<uint8_t> &expected = ink(stepsAlone, pixel) ? stepsAlone : foodAlone;
        // Pixels inked in both single-label pictures are skipped. Every other pixel must match the
        // label that is inked there, or the background where neither is.
        if (ink(stepsAlone, pixel) == ink(foodAlone, pixel) && ink(foodAlone, pixel)) {
            continue;
        }
        if (!std::equal(both.begin() + pixel * 3, both.begin() + pixel * 3 + 3,
                        expected.begin() + pixel * 3)) {
            ++hidden;
        }
    }
    // Makes sure the overlap is really tested, so the check cannot pass on empty rows.
    ASSERT_GT(foodInkUnderSteps, 0) << "Food's text does not reach into the Steps label";
    EXPECT_EQ(hidden, 0);
}

TEST(Win32Window, InspectorFollowsTheFramesUnderARestingPointer) {
    DrivenWindow window(TestColonies());
    Click(window->chkPause);
    ASSERT_TRUE(SelectPlugins(*window, {"idle.dll"}));
    Click(window->btnLoad);
    const TCell home = TeamHomes[0];
    POINT resting{home.X * 8 + 2, home.Y * 8 + 5};
    // The field's client point is turned into screen coordinates, since SetCursorPos needs those.
    ClientToScreen(window->pbxField.Handle(), &resting);
    ASSERT_TRUE(SetCursorPos(resting.x, resting.y));
    // No mouse message is sent: the frame alone must update the inspector from where the pointer
    // rests.
    Click(window->btnStep);
    const TextLines &inspector = window->rtfStats.Lines();
    ASSERT_GE(inspector.size(), 3U);
    EXPECT_EQ(inspector[0].Text, "X: " + std::to_string(home.X) + "; Y: " + std::to_string(home.Y));
    EXPECT_EQ(inspector[1].Text, "Ant of Idle");
    EXPECT_EQ(inspector[2].Text.rfind("  E: ", 0), 0U);
    // After Load (frame 1) and one Step (frame 2), the third line must contain "; T: 2".
    EXPECT_NE(inspector[2].Text.find("; T: 2"), std::string::npos) << inspector[2].Text;
}

struct KeyCase {
    std::vector<std::pair<UINT, WPARAM>> keys;
    const char *caption;
    bool running;
};

TEST(Win32Window, SpeedAndPauseKeysShowInTheCaption) {
    const KeyCase cases[] = {
        {{{WM_CHAR, L'+'}}, "Formicor v2 - 20 frames/s", true},
        {{{WM_CHAR, L'+'}, {WM_CHAR, L'+'}, {WM_CHAR, L'+'}, {WM_CHAR, L'+'}},
         "Formicor v2 - fastest",
         true},
        {{{WM_CHAR, L'-'}, {WM_CHAR, L'-'}, {WM_CHAR, L'-'}, {WM_CHAR, L'-'}},
         "Formicor v2 - 1 frame/s",
         true},
        {{{WM_CHAR, L'-'}, {WM_CHAR, L'0'}}, "Formicor v2", true},
        {{{WM_KEYDOWN, VK_SPACE}}, "Formicor v2 - paused", false},
        {{{WM_CHAR, L'-'}, {WM_KEYDOWN, VK_SPACE}}, "Formicor v2 - 5 frames/s - paused", false},
        {{{WM_KEYDOWN, VK_SPACE}, {WM_KEYUP, VK_SPACE}, {WM_KEYDOWN, VK_SPACE}},
         "Formicor v2",
         true},
    };
    for (const KeyCase &keyCase : cases) {
        DrivenWindow window(TestColonies());
        SetFocus(window->btnStart);
        for (const auto &[message, key] : keyCase.keys) {
            // Built as if posted to the focused button; each key must be taken as a shortcut.
            const MSG posted{window->btnStart, message, key, 0, 0, {}};
            EXPECT_TRUE(window->HandleShortcut(posted));
        }
        EXPECT_EQ(WindowText(window->frmArena), keyCase.caption);
        EXPECT_EQ(window->FramesRunning(), keyCase.running) << keyCase.caption;
    }
}

TEST(Win32Window, StepKeyRunsOneFrameAndListKeepsItsKeys) {
    DrivenWindow window(TestColonies());
    Click(window->chkPause);
    SetFocus(window->btnStart);
    const int32_t before = window->CurrentArena().StepCount;
    EXPECT_TRUE(window->HandleShortcut(MSG{window->btnStart, WM_CHAR, L'.', 0, 0, {}}));
    EXPECT_EQ(window->CurrentArena().StepCount, before + 1);
    SetFocus(window->flsAIs);
    // With the list focused, '.' is not taken as a shortcut and no frame runs.
    EXPECT_FALSE(window->HandleShortcut(MSG{window->flsAIs, WM_CHAR, L'.', 0, 0, {}}));
    EXPECT_EQ(window->CurrentArena().StepCount, before + 1);
}

TEST(Win32Window, QuitClosesTheWindow) {
    DrivenWindow window(TestColonies());
    Click(window->btnQuit);
    EXPECT_FALSE(IsWindow(window->frmArena));
    // Handles the messages left by closing; WM_QUIT is skipped there and removed by the
    // destructor.
    DispatchWaitingMessages();
}

} // namespace
} // namespace formicor::test
