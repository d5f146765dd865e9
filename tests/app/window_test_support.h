#pragma once

#include "app/arena_window.h"
#include "app/message_boxes.h"
#include "core/world/arena.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QTextEdit;

namespace formicor::test {

// What a message box showed, and the run state while it was open.
struct ShownMessage {
    MessageKind Kind;
    QString Text;
    int32_t OutstandingWhileOpen;
    bool TimerRanWhileOpen;
};

// Records the window's message boxes instead of showing them; WhileOpen, if
// set, runs while a box is "open" (to play the platform's part).
class RecordingMessageBoxes : public MessageBoxes {
  public:
    void Show(QWidget &owner, MessageKind kind, const QString &text) override;
    // Answers with SaveFileName (empty: the user cancelled) and counts.
    QString AskSaveFileName(QWidget &owner, const QString &caption) override;

    std::vector<ShownMessage> Shown;
    std::function<void(TfrmArena &)> WhileOpen;
    QString SaveFileName;
    int SaveQuestions = 0;
};

// A plug-in folder of its own: test colonies copied under chosen names, and
// files of any content.
class PluginFolder {
  public:
    PluginFolder();
    // Copies the test colony <colony>.so (built for the tests) to name.
    void AddColony(const std::string &colony, const std::string &name);
    // Writes the test colony over the file name in place, as cp does.
    void OverwriteWithColony(const std::string &colony, const std::string &name);
    void AddFile(const std::string &name, const std::string &content);
    std::filesystem::path Path() const;

  private:
    QTemporaryDir dir_;
};

// A shown window over a plug-in folder, with recorded message boxes.
class WindowTest : public ::testing::Test {
  protected:
    void OpenWindow();
    // Makes the window the active one, so that it takes keys and shortcuts.
    void ActivateWindow();
    // Selects the listed plug-ins (all when names is empty) and presses Load.
    void Load(const std::vector<std::string> &names = {});

    PluginFolder folder;
    RecordingMessageBoxes boxes;
    std::unique_ptr<TfrmArena> window;
};

// The lines of a coloured read-out with the colour of each line's text.
struct ShownLine {
    QString Text;
    QColor Color;
};
std::vector<ShownLine> ReadLines(const QTextEdit &view);
QStringList ReadTexts(const QTextEdit &view);

// Clicks a check box where a user would: on its indicator.
void ClickCheckBox(QCheckBox &box);

// Sends the window the platform's notification of its (de)activation.
void SendWindowActivation(TfrmArena &window, bool active);

} // namespace formicor::test
