#include "window_test_support.h"

#include "colored_text_view.h"
#include "field_view.h"
#include "log_view.h"
#include "teams.h"

#include <QCheckBox>
#include <QCursor>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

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

    const TAnt &AntAt(const TCell &cell) const {
        const TAnt *ant = window->CurrentArena().AntGrid[CellIndex(cell)].get();
        EXPECT_NE(ant, nullptr);
        return *ant;
    }

    QPoint FieldPixel(const TCell &cell) const { return QPoint(cell.X * 8 + 3, cell.Y * 8 + 6); }

    void RestPointerAt(const QPoint &fieldPixel) {
        QCursor::setPos(window->pbxField->mapToGlobal(fieldPixel));
    }
};

TEST_F(ReadOutTest, ColonyPanelListsEachColonyInItsColourAfterEveryFrame) {
    OpenWithIdleColony();
    for (int frame = 0; frame < 2; ++frame) {
        window->btnStepClick();
        const TAnt &ant = AntAt(TeamHomes[0]);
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
    window->btnStepClick();
    EXPECT_EQ(window->lblSteps->text(), "Steps: 2");
    EXPECT_TRUE(window->lblFood->text().startsWith("Food: "));
    bool number = false;
    EXPECT_GE(window->lblFood->text().mid(6).toInt(&number), 0);
    EXPECT_TRUE(number);
}

TEST_F(ReadOutTest, PointerMoveOverTheFieldDescribesTheCell) {
    OpenWithIdleColony();
    const TCell home = TeamHomes[0];
    QTest::mouseMove(window->pbxField, FieldPixel(home));
    const TAnt &ant = AntAt(home);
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
        window->btnStepClick();
        const TAnt &ant = AntAt(home);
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
    const QPoint offField[] = {{512, 10}, {600, 300}, {-1, 5}, {5, 512}};
    for (const QPoint &pixel : offField) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(pixel.x()).arg(pixel.y()).toStdString());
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
    EXPECT_EQ(shown.size(), 31);
    EXPECT_EQ(shown.back(), "DLL: Logger at work");
    const QScrollBar *bar = window->memLog->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());

    QTest::mouseClick(window->btnStart, Qt::LeftButton);
    EXPECT_EQ(window->memLog->toPlainText(), "DLL: Logger at work");
}

} // namespace
} // namespace formicor::test
