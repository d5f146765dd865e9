/*
 * Checks that the window's activation notices, its activate and deactivate handlers and its Pause,
 * Step and Restart controls reach the run-stop rules, read back as OutstandingDeactivations and
 * whether tmrFrames runs. Apply turns each Event into the matching platform notice, handler call,
 * key or click on the live window, and a scenario table states the count and run state expected
 * after each. Further tests cover Restart and Step while paused, timer ticks during a pause, and
 * message boxes that stop frames while open.
 */
#include "support/run_stop_scenario.h"
#include "window_test_support.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace formicor::test {
namespace {

using RunStopTest = WindowTest;

// The ways into the run state that this file drives: platform window and application notices,
// direct handler calls, a click or key on the Pause box, and the two buttons.
enum class Event {
    WindowDeactivated,
    WindowActivated,
    ApplicationInactive,
    ApplicationActive,
    FormDeactivate,
    FormActivate,
    PauseClick,
    PauseLetterKey,
    PauseSpaceKey,
    Step,
    Restart,
};

void Apply(TfrmArena &window, Event event) {
    switch (event) {
    case Event::WindowDeactivated:
        SendWindowActivation(window, false);
        break;
    case Event::WindowActivated:
        SendWindowActivation(window, true);
        break;
    case Event::ApplicationInactive:
        // Emitting the signal reaches the window's connected handlers without any real change of
        // application state.
        emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        break;
    case Event::ApplicationActive:
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        break;
    case Event::FormDeactivate:
        window.FormDeactivate();
        break;
    case Event::FormActivate:
        window.FormActivate();
        break;
    case Event::PauseClick:
        ClickCheckBox(*window.chkPause);
        break;
    case Event::PauseLetterKey:
        QTest::keyClick(window.chkPause, Qt::Key_P);
        break;
    case Event::PauseSpaceKey:
        QTest::keyClick(window.chkPause, Qt::Key_Space);
        break;
    case Event::Step:
        QTest::mouseClick(window.btnStep, Qt::LeftButton);
        break;
    case Event::Restart:
        QTest::mouseClick(window.btnStart, Qt::LeftButton);
        break;
    }
}

using Scenario = RunStopScenario<Event>;

// The rules themselves are the contest controller's (tests/contest); here
// each of the window's notifications, handlers and controls reaches them.
TEST_F(RunStopTest, TheWindowsEventsReachTheRunStopRules) {
    // Each step gives the event, then the deactivations expected to be outstanding and whether the
    // timer should run. In the Pause rows, checking the box counts one, a key on the checked box
    // counts a second, and unchecking clears both; space on the unchecked box first resumes, then
    // its toggle checks the box, which leaves one.
    const Scenario scenarios[] = {
        {"switching away and back",
         {{Event::WindowDeactivated, 1, false}, {Event::WindowActivated, 0, true}}},
        {"the window's and the application's notices of one switch count once",
         {{Event::ApplicationInactive, 1, false},
          {Event::WindowDeactivated, 1, false},
          {Event::WindowActivated, 0, true},
          {Event::ApplicationActive, 0, true}}},
        {"the handlers count", {{Event::FormDeactivate, 1, false}, {Event::FormActivate, 0, true}}},
        {"a key on the checked Pause box counts once more; unchecking resumes",
         {{Event::PauseClick, 1, false},
          {Event::PauseLetterKey, 2, false},
          {Event::PauseClick, 0, true}}},
        {"a key on the unchecked Pause box discards every deactivation",
         {{Event::FormDeactivate, 1, false}, {Event::PauseLetterKey, 0, true}}},
        {"space on the unchecked Pause box: the key resumes, the toggle pauses",
         {{Event::PauseSpaceKey, 1, false}}},
        {"Step and Restart leave the run state alone",
         {{Event::Step, 0, true},
          {Event::PauseClick, 1, false},
          {Event::Step, 1, false},
          {Event::Restart, 1, false}}},
    };
    for (const Scenario &scenario : scenarios) {
        SCOPED_TRACE(scenario.Name);
        // Each scenario opens the window again before its steps; the expected counts start from
        // that point.
        OpenWindow();
        for (size_t i = 0; i < scenario.Steps.size(); ++i) {
            SCOPED_TRACE("event " + std::to_string(i));
            const auto &step = scenario.Steps[i];
            Apply(*window, step.Happens);
            EXPECT_EQ(window->OutstandingDeactivations(), step.Outstanding);
            EXPECT_EQ(window->tmrFrames->isActive(), step.Running);
        }
    }
}

TEST_F(RunStopTest, RestartWhilePausedShowsTheFirstFrameAndStaysPaused) {
    OpenWindow();
    ClickCheckBox(*window->chkPause);
    ASSERT_TRUE(window->chkPause->isChecked());
    // Three steps move the counter past 1, so seeing 1 again shows that Restart ran only the first
    // frame.
    for (int i = 0; i < 3; ++i) {
        window->btnStepClick();
    }
    QTest::mouseClick(window->btnStart, Qt::LeftButton);
    EXPECT_EQ(window->lblSteps->text(), "Steps: 1");
    EXPECT_EQ(window->CurrentArena().StepCount, 1);
    EXPECT_FALSE(window->tmrFrames->isActive());
}

TEST_F(RunStopTest, StepRunsExactlyOneFrameWhetherRunningOrPaused) {
    OpenWindow();
    // Running first, then paused on the same window: the pause click stops the timer, and Step
    // must add one frame either way without touching the timer.
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "running");
        if (paused) {
            ClickCheckBox(*window->chkPause);
        }
        const int32_t before = window->CurrentArena().StepCount;
        QTest::mouseClick(window->btnStep, Qt::LeftButton);
        EXPECT_EQ(window->CurrentArena().StepCount, before + 1);
        EXPECT_EQ(window->lblSteps->text(), QStringLiteral("Steps: %1").arg(before + 1));
        EXPECT_EQ(window->tmrFrames->isActive(), !paused);
    }
}

TEST_F(RunStopTest, TimerTicksStopWhilePaused) {
    OpenWindow();
    ClickCheckBox(*window->chkPause);
    const int32_t before = window->CurrentArena().StepCount;
    // 350 ms covers three 100 ms intervals, so a running timer would have moved the count.
    QTest::qWait(350);
    EXPECT_EQ(window->CurrentArena().StepCount, before);
    ClickCheckBox(*window->chkPause);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->CurrentArena().StepCount > before; }, 5000));
}

// A load failure is reported in a box; frames stop while it is open, also
// when the platform tells the window of its deactivation, and resume when it
// closes although the platform sends no activation.
TEST_F(RunStopTest, AMessageBoxStopsFramesUntilItCloses) {
    folder.AddFile("broken.so", "not a library");
    // Expected counts while the box is open and after it closes: the open box adds one
    // deactivation to the pause's, so a paused window shows 2, then 1 once the box is gone; a
    // platform deactivation while the box is open adds nothing.
    struct Case {
        const char *Name;
        bool Paused;
        bool PlatformDeactivates;
        int32_t OutstandingWhileOpen;
        int32_t OutstandingAfter;
    };
    const Case cases[] = {
        {"running", false, false, 1, 0},
        {"running, platform deactivates the window", false, true, 1, 0},
        {"paused", true, false, 2, 1},
        {"paused, platform deactivates the window", true, true, 2, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        OpenWindow();
        boxes.Shown.clear();
        // Runs while the box is shown; it captures the case by reference, which stays alive for
        // this iteration.
        boxes.WhileOpen = [&](TfrmArena &shown) {
            if (c.PlatformDeactivates) {
                SendWindowActivation(shown, false);
            }
        };
        if (c.Paused) {
            ClickCheckBox(*window->chkPause);
        }
        Load();
        ASSERT_EQ(boxes.Shown.size(), 1U);
        EXPECT_EQ(boxes.Shown[0].OutstandingWhileOpen, c.OutstandingWhileOpen);
        EXPECT_FALSE(boxes.Shown[0].TimerRanWhileOpen);
        EXPECT_EQ(window->OutstandingDeactivations(), c.OutstandingAfter);
        EXPECT_EQ(window->tmrFrames->isActive(), !c.Paused);
        // A late activation after the box has closed changes nothing, so the box's count was not
        // left waiting for it.
        SendWindowActivation(*window, true);
        EXPECT_EQ(window->OutstandingDeactivations(), c.OutstandingAfter);
    }
}

} // namespace
} // namespace formicor::test
