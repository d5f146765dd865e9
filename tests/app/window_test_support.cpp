/*
 * Test helpers for the arena window: a message-box double that records each box together with the
 * window's run state while it was open, a temporary plug-in folder, and a fixture that opens a
 * TfrmArena over that folder using those boxes. OpenWindow must come first among the fixture's
 * methods, because ActivateWindow and Load use the window it creates. The remaining helpers read
 * coloured text views and send input the way a user or the platform would.
 */
#include "window_test_support.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <fstream>

namespace formicor::test {

QString RecordingMessageBoxes::AskSaveFileName(QWidget &, const QString &) {
    ++SaveQuestions;
    return SaveFileName;
}

void RecordingMessageBoxes::Show(QWidget &owner, MessageKind kind, const QString &text) {
    // Owner must be a TfrmArena, since a failed reference cast throws. WhileOpen runs before
    // recording, so anything it does to the run state shows in the recorded entry.
    auto &window = dynamic_cast<TfrmArena &>(owner);
    if (WhileOpen) {
        WhileOpen(window);
    }
    Shown.push_back({kind, text, window.OutstandingDeactivations(), window.tmrFrames->isActive()});
}

PluginFolder::PluginFolder() {
    EXPECT_TRUE(dir_.isValid());
}

void PluginFolder::AddColony(const std::string &colony, const std::string &name) {
    const std::filesystem::path source =
        std::filesystem::path(FORMICOR_TEST_COLONY_DIR) / (colony + ".so");
    // copy_file with default options fails with an exception if the target name already exists.
    std::filesystem::copy_file(source, Path() / name);
}

void PluginFolder::OverwriteWithColony(const std::string &colony, const std::string &name) {
    std::ifstream in(std::filesystem::path(FORMICOR_TEST_COLONY_DIR) / (colony + ".so"),
                     std::ios::binary);
    std::ofstream(Path() / name, std::ios::binary | std::ios::trunc) << in.rdbuf();
}

void PluginFolder::AddFile(const std::string &name, const std::string &content) {
    std::ofstream(Path() / name) << content;
}

std::filesystem::path PluginFolder::Path() const {
    return dir_.path().toStdString();
}

void WindowTest::OpenWindow() {
    window = std::make_unique<TfrmArena>(folder.Path(), boxes);
    window->show();
}

void WindowTest::ActivateWindow() {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
}

void WindowTest::Load(const std::vector<std::string> &names) {
    QListWidget &list = *window->flsAIs;
    for (int row = 0; row < list.count(); ++row) {
        const std::string name = list.item(row)->text().toStdString();
        // An empty list selects every row; otherwise a row is selected only if its text is listed,
        // and every other row is deselected.
        const bool wanted =
            names.empty() || std::find(names.begin(), names.end(), name) != names.end();
        list.item(row)->setSelected(wanted);
    }
    QTest::mouseClick(window->btnLoad, Qt::LeftButton);
}

std::vector<ShownLine> ReadLines(const QTextEdit &view) {
    std::vector<ShownLine> lines;
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) {
        QColor color;
        if (!block.text().isEmpty()) {
            // The colour comes from the first fragment's foreground; empty lines keep an invalid
            // QColor.
            color = block.begin().fragment().charFormat().foreground().color();
        }
        lines.push_back({block.text(), color});
    }
    return lines;
}

QStringList ReadTexts(const QTextEdit &view) {
    return view.toPlainText().split(u'\n');
}

void ClickCheckBox(QCheckBox &box) {
    QStyleOptionButton option;
    option.initFrom(&box);
    const QRect indicator =
        box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
    // Clicks the centre of the indicator rect the style reports, so the click lands on the
    // indicator rather than the label.
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, indicator.center());
}

void SendWindowActivation(TfrmArena &window, bool active) {
    QEvent event(active ? QEvent::WindowActivate : QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(&window, &event);
}

} // namespace formicor::test
