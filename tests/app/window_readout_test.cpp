/*
 * Checks what the window's read-outs show for a running arena: colony panel lines and colours, the
 * step and food labels, the inspector's description of the cell under the pointer, the field image
 * and the log. Most tests load one Idle colony into slot 0 with frames paused, run frames with
 * btnStepClick, and compare the shown text with figures read from the arena, mostly the ant on
 * team 0's home cell.
 */
#include "window_test_support.h"

#include "app/colored_text_view.h"
#include "app/field_view.h"
#include "app/log_view.h"
#include "core/frame.h"
#include "core/world/ground_tile.h"
#include "core/world/teams.h"
#include "view/cell_pixels.h"

#include <QCheckBox>
#include <QCursor>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <memory>

namespace formicor::test {
namespace {

class ReadOutTest : public WindowTest {
  protected:
    // One Idle colony in slot 0, paused so that only the test runs frames.
    void OpenWithIdleColony() {
        folder.AddColony("idle", "idle.so");
        OpenWindow();
        ClickCheckBox(*window->chkPause);
        Load();
        ASSERT_TRUE(boxes.Shown.empty());
    }

    // Returns the ant that the shown arena has on the cell, and records a failure if there is
    // none.
    const TAnt &AntOn(const TCell &cell) const {
        const TAnt *ant = window->CurrentArena().AntOn(cell);
        EXPECT_NE(ant, nullptr);
        return *ant;
    }

    QPoint FieldPixel(const TCell &cell) const {
        return QPoint(cell.X * kCellPixels + 3, cell.Y * kCellPixels + 6);
    }

    // Moves the system pointer without sending a mouse event, so what the inspector shows must
    // come from the window reading the pointer when it draws a frame.
    void RestPointerAt(const QPoint &fieldPixel) {
        QCursor::setPos(window->pbxField->mapToGlobal(fieldPixel));
    }
};

TEST_F(ReadOutTest, ColonyPanelListsEachColonyInItsColourAfterEveryFrame) {
    OpenWithIdleColony();
    // Each frame rebuilds the panel: one Idle ant stands on the home cell, so At is 1 and the
    // total and average energy both equal that ant's energy; only the name line takes the team
    // colour.
    for (int frame = 0; frame < 2; ++frame) {
        window->btnStepClick();
        const TAnt &ant = AntOn(TeamHomes[0]);
        const std::vector<ShownLine> lines = ReadLines(*window->rtfColonies);
        ASSERT_EQ(lines.size(), 4U);
        EXPECT_EQ(lines[0].Text, "Idle");
        EXPECT_EQ(lines[0].Color, QColor(255, 0, 0));
        EXPECT_EQ(lines[1].Text, "  At: 1");
        EXPECT_EQ(lines[2].Text, QStringLiteral("  Et: %1; Ea: %1").arg(ant.Energy));
        EXPECT_EQ(lines[2].Color, window->rtfColonies->palette().color(QPalette::WindowText));
        EXPECT_EQ(lines[3].Text, "");
    }
}

TEST_F(ReadOutTest, LabelsShowTheFrameCounterAndTheSampledFood) {
    OpenWithIdleColony();
    // The food figure comes from the ground and the random source alone: a
    // twin of both, run through the same frame, gives the figure to show.
    const Arena &shown = window->CurrentArena();
    Arena twin;
    // Copies each ground tile, food as food and anything else as weed with the same value; with
    // the random state copied too, the twin's next frame samples the same food.
    for (int32_t index = 0; index < kCellCount; ++index) {
        const TGroundTile &ground = shown.GroundAt(CellAt(index));
        if (ground.IsFood()) {
            twin.SetGround(CellAt(index), std::make_unique<TFood>(twin, ground.Value));
        } else {
            twin.SetGround(CellAt(index), std::make_unique<TWeed>(twin, ground.Value));
        }
    }
    twin.Rng = shown.Rng;
    const int32_t food = RunFrame(twin).Food;
    ASSERT_GT(food, 0);

    window->btnStepClick();
    EXPECT_EQ(window->lblSteps->text(), "Steps: 2");
    EXPECT_EQ(window->lblFood->text(), QStringLiteral("Food: %1").arg(food));
}

TEST_F(ReadOutTest, PointerMoveOverTheFieldDescribesTheCell) {
    OpenWithIdleColony();
    const TCell home = TeamHomes[0];
    QTest::mouseMove(window->pbxField, FieldPixel(home));
    const TAnt &ant = AntOn(home);
    const std::vector<ShownLine> lines = ReadLines(*window->rtfStats);
    ASSERT_GE(lines.size(), 3U);
    EXPECT_EQ(lines[0].Text, QStringLiteral("X: %1; Y: %2").arg(home.X).arg(home.Y));
    EXPECT_EQ(lines[1].Text, "Ant of Idle");
    EXPECT_EQ(lines[1].Color, QColor(255, 0, 0));
    EXPECT_EQ(lines[2].Text,
              QStringLiteral("  E: %1; K: 0; A: 1; T: %2").arg(ant.Energy).arg(ant.Age));
}

// The inspector follows the frames for a pointer resting on the field.
TEST_F(ReadOutTest, FramesRefreshTheInspectorUnderARestingPointer) {
    OpenWithIdleColony();
    const TCell home = TeamHomes[0];
    RestPointerAt(FieldPixel(home));
    for (int frame = 0; frame < 3; ++frame) {
        // No move event is sent; each frame must describe the home cell again with the ant's new
        // energy and age.
        window->btnStepClick();
        const TAnt &ant = AntOn(home);
        const QStringList texts = ReadTexts(*window->rtfStats);
        ASSERT_GE(texts.size(), 3);
        EXPECT_EQ(texts[2],
                  QStringLiteral("  E: %1; K: 0; A: 1; T: %2").arg(ant.Energy).arg(ant.Age));
    }
}

TEST_F(ReadOutTest, APointerOffTheFieldChangesNothing) {
    OpenWithIdleColony();
    QTest::mouseMove(window->pbxField, FieldPixel(TeamHomes[0]));
    const QString described = window->rtfStats->toPlainText();
    // An x or y of 512 is the first pixel past the 512-pixel field, and -1 is the first pixel
    // before it.
    const QPoint offField[] = {{512, 10}, {600, 300}, {-1, 5}, {5, 512}};
    for (const QPoint &pixel : offField) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(pixel.x()).arg(pixel.y()).toStdString());
        // Two ways in: a frame with the pointer resting there, and a direct move call; after each,
        // the inspector must keep its last description.
        RestPointerAt(pixel);
        window->btnStepClick();
        EXPECT_EQ(window->rtfStats->toPlainText(), described);
        window->pbxFieldMouseMove(pixel.x(), pixel.y());
        EXPECT_EQ(window->rtfStats->toPlainText(), described);
    }
}

TEST_F(ReadOutTest, TheFieldShowsTheArena) {
    OpenWithIdleColony();
    const TCell home = TeamHomes[0];
    const QImage shown = window->pbxField->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(512, 512));
    // The lower left pixel of an ant's cell is never part of a heading mark.
    EXPECT_EQ(shown.pixelColor(home.X * 8, home.Y * 8 + 7), QColor(255, 0, 0));
}

TEST_F(ReadOutTest, TheLogFollowsTheEventLogAndIsEmptiedByRestart) {
    folder.AddColony("app_logger", "logger.so");
    OpenWindow();
    ClickCheckBox(*window->chkPause);
    Load();
    for (int frame = 0; frame < 30; ++frame) {
        window->btnStepClick();
    }
    const QStringList shown = window->memLog->toPlainText().split(u'\n');
    // The logger writes one line per frame: one in the frame that Load runs plus 30 steps gives
    // 31.
    EXPECT_EQ(shown.size(), 31);
    EXPECT_EQ(shown.back(), "DLL: Logger at work");
    const QScrollBar *bar = window->memLog->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());

    QTest::mouseClick(window->btnStart, Qt::LeftButton);
    // Restart empties the log and runs the first frame, whose single line is all that remains.
    EXPECT_EQ(window->memLog->toPlainText(), "DLL: Logger at work");
}

} // namespace
} // namespace formicor::test
