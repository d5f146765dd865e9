#include "window_test_support.h"

#include "app/colored_text_view.h"
#include "contest/contest_controller.h"
#include "core/world/teams.h"
#include "support/scoped_time_limit.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace formicor::test {
namespace {

using LoadTest = WindowTest;

bool SlotLoaded(const TfrmArena &window, int slot) {
    return window.Contest().PlayingTeams()[static_cast<size_t>(slot)];
}

QStringList ColonyNames(const TfrmArena &window) {
    QStringList names;
    const QStringList lines = ReadTexts(*window.rtfColonies);
    for (qsizetype i = 0; i + 3 < lines.size(); i += 4) {
        names << lines[i];
    }
    return names;
}

TEST_F(LoadTest, ListShowsTheFolderLibrariesByName) {
    folder.AddColony("idle", "b_idle.so");
    folder.AddColony("idle", "A_idle.so");
    folder.AddFile("notes.txt", "not listed");
    OpenWindow();
    QStringList listed;
    for (int row = 0; row < window->flsAIs->count(); ++row) {
        listed << window->flsAIs->item(row)->text();
    }
    EXPECT_EQ(listed, QStringList({"A_idle.so", "b_idle.so"}));
}

TEST_F(LoadTest, EachClickTogglesOneItem) {
    folder.AddColony("idle", "a.so");
    folder.AddColony("idle", "b.so");
    OpenWindow();
    QListWidget &list = *window->flsAIs;
    auto click = [&](int row) {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier,
                          list.visualItemRect(list.item(row)).center());
    };
    click(0);
    click(1);
    EXPECT_TRUE(list.item(0)->isSelected());
    EXPECT_TRUE(list.item(1)->isSelected());
    click(0);
    EXPECT_FALSE(list.item(0)->isSelected());
    EXPECT_TRUE(list.item(1)->isSelected());
    EXPECT_EQ(list.visualItemRect(list.item(0)).height(), 16);
}

// The k-th selected file goes to slot k; a file that fails leaves its slot
// empty, and its message names it.
TEST_F(LoadTest, FailingFilesKeepTheirSlotsEmptyAndAreReported) {
    folder.AddColony("idle", "a_idle.so");
    folder.AddFile("b_broken.so", "not a library");
    folder.AddColony("app_no_exec", "c_headless.so");
    folder.AddColony("app_logger", "d_logger.so");
    OpenWindow();
    Load();

    ASSERT_EQ(boxes.Shown.size(), 2U);
    EXPECT_EQ(boxes.Shown[0].Kind, MessageKind::Error);
    EXPECT_TRUE(boxes.Shown[0].Text.startsWith("an error occured while loading b_broken.so\n\n"))
        << boxes.Shown[0].Text.toStdString();
    EXPECT_GT(boxes.Shown[0].Text.size(),
              QString("an error occured while loading b_broken.so\n\n").size());
    EXPECT_TRUE(boxes.Shown[1].Text.startsWith("Couldnt find ExecAI in target DLL\n\n"))
        << boxes.Shown[1].Text.toStdString();

    const bool loaded[] = {true, false, false, true};
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(SlotLoaded(*window, slot), loaded[slot]) << "slot " << slot;
    }
    EXPECT_EQ(ColonyNames(*window), QStringList({"Idle", "Logger"}));
    EXPECT_EQ(window->lblSteps->text(), "Steps: 1");
}

TEST_F(LoadTest, OnlyTheFirstTwelveSelectedFilesAreOffered) {
    for (int i = 1; i <= 12; ++i) {
        folder.AddColony("idle",
                         QStringLiteral("idle%1.so").arg(i, 2, 10, QChar(u'0')).toStdString());
    }
    // Offered, it would fail with a message.
    folder.AddFile("idle13.so", "");
    OpenWindow();
    Load();
    EXPECT_TRUE(boxes.Shown.empty());
    for (int slot = 0; slot < kTeamCount; ++slot) {
        EXPECT_TRUE(SlotLoaded(*window, slot)) << "slot " << slot;
    }
    EXPECT_EQ(ColonyNames(*window).size(), kTeamCount);
}

TEST_F(LoadTest, LoadWithNothingSelectedEmptiesEverySlotAndRestarts) {
    folder.AddColony("idle", "idle.so");
    OpenWindow();
    Load({"idle.so"});
    ASSERT_TRUE(SlotLoaded(*window, 0));
    window->btnStepClick();
    window->flsAIs->clearSelection();
    QTest::mouseClick(window->btnLoad, Qt::LeftButton);
    EXPECT_FALSE(SlotLoaded(*window, 0));
    EXPECT_EQ(window->CurrentArena().StepCount, 1);
    EXPECT_EQ(window->rtfColonies->toPlainText(), "");
}

TEST_F(LoadTest, LoadingTheSameSelectionAgainGivesTheSameSlots) {
    folder.AddColony("idle", "a.so");
    folder.AddColony("app_logger", "b.so");
    OpenWindow();
    Load();
    const QStringList first = ColonyNames(*window);
    Load();
    EXPECT_EQ(ColonyNames(*window), first);
    EXPECT_EQ(first, QStringList({"Idle", "Logger"}));
}

// A fault inside AIInfo ends the Load: later files are not loaded and the
// arena is not restarted.
TEST_F(LoadTest, AFaultInAIInfoIsReportedAndStopsTheLoad) {
    folder.AddColony("idle", "a_idle.so");
    folder.AddColony("app_info_fault", "b_info_fault.so");
    folder.AddColony("idle", "c_idle.so");
    OpenWindow();
    for (int i = 0; i < 3; ++i) {
        window->btnStepClick();
    }
    const int32_t steps = window->CurrentArena().StepCount;
    Load();
    ASSERT_EQ(boxes.Shown.size(), 1U);
    EXPECT_EQ(boxes.Shown[0].Kind, MessageKind::Error);
    EXPECT_TRUE(boxes.Shown[0].Text.contains("b_info_fault.so"))
        << boxes.Shown[0].Text.toStdString();
    EXPECT_TRUE(boxes.Shown[0].Text.contains("AIInfo"));
    EXPECT_EQ(window->CurrentArena().StepCount, steps);
    EXPECT_TRUE(SlotLoaded(*window, 0));
    EXPECT_FALSE(SlotLoaded(*window, 2));
    EXPECT_EQ(window->OutstandingDeactivations(), 0);
    EXPECT_TRUE(window->tmrFrames->isActive());
}

// A fault inside ExecAI ends that frame with a message; the program goes on,
// the frames paused until the user resumes them, so that a colony faulting
// at every step raises one box, not a box every 100 ms.
TEST_F(LoadTest, AFaultInAFrameIsReportedAndTheProgramGoesOn) {
    folder.AddColony("app_fault", "crasher.so");
    OpenWindow();
    Load();
    ASSERT_EQ(boxes.Shown.size(), 1U);
    EXPECT_EQ(boxes.Shown[0].Kind, MessageKind::Error);
    EXPECT_TRUE(boxes.Shown[0].Text.contains("Crasher")) << boxes.Shown[0].Text.toStdString();
    EXPECT_TRUE(boxes.Shown[0].Text.contains("ExecAI"));
    EXPECT_EQ(window->lblSteps->text(), "Steps: 1");
    // The ground sample comes before any plug-in runs, so its figure shows.
    EXPECT_NE(window->lblFood->text(), "Food: 0");
    EXPECT_EQ(window->rtfColonies->toPlainText(), "");

    EXPECT_TRUE(window->chkPause->isChecked());
    EXPECT_FALSE(window->tmrFrames->isActive());

    window->btnStepClick();
    EXPECT_EQ(boxes.Shown.size(), 2U);
    EXPECT_EQ(window->lblSteps->text(), "Steps: 2");
    EXPECT_FALSE(window->tmrFrames->isActive());

    ClickCheckBox(*window->chkPause);
    EXPECT_FALSE(window->chkPause->isChecked());
    EXPECT_TRUE(window->tmrFrames->isActive());
}

// An author rebuilds a loaded colony and copies it over the old file in
// place, then presses Load again: the new colony loads.
TEST_F(LoadTest, LoadAfterTheLoadedFileWasOverwrittenInPlace) {
    folder.AddColony("idle", "mine.so");
    OpenWindow();
    Load();
    ASSERT_EQ(ColonyNames(*window), QStringList({"Idle"}));
    folder.OverwriteWithColony("app_logger", "mine.so");
    window->btnStepClick();
    Load();
    EXPECT_TRUE(boxes.Shown.empty());
    EXPECT_EQ(ColonyNames(*window), QStringList({"Logger"}));
    window->btnStepClick();
    EXPECT_EQ(window->lblSteps->text(), "Steps: 2");
}

// An AIInfo that never returns ends the Load with a message once the time
// limit is over, as a fault there does.
TEST_F(LoadTest, AnAIInfoThatNeverReturnsIsReported) {
    const ScopedCallTimeLimit limit{kShortCallTimeLimitMs};
    folder.AddColony("fault_info_hang", "spinner.so");
    OpenWindow();
    Load();
    ASSERT_EQ(boxes.Shown.size(), 1U);
    EXPECT_EQ(boxes.Shown[0].Kind, MessageKind::Error);
    EXPECT_TRUE(boxes.Shown[0].Text.contains("spinner.so failed in AIInfo with no return within "
                                             "the time limit of 300 ms"))
        << boxes.Shown[0].Text.toStdString();
}

} // namespace
} // namespace formicor::test
