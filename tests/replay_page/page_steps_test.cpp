// The page paints again only the cells that changed since its last picture:
// a page stepped to a frame, with a colony highlighted and cleared on the way,
// shows in headless Chromium what a page opened at that frame shows.
#include "core/frame.h"
#include "core/match.h"
#include "core/world/arena.h"
#include "core/world/arena_generation.h"
#include "replay/arena_recorder.h"
#include "replay/replay_reader.h"
#include "replay_page/replay_page.h"
#include "support/sample_colonies.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace formicor::test {
namespace {

constexpr int32_t kLastFrame = 320;
constexpr int32_t kShownFrame = 300;

std::vector<uint8_t> RecordSampleColonies() {
    Match match(9);
    LoadSampleColonies(match);
    GenerateNew(match.World);
    std::array<std::string, kSlotCount> files;
    for (size_t slot = 0; slot < kSampleColonies.size(); ++slot) {
        files[slot] = TestColonyFile(kSampleColonies[slot]);
    }
    replay::ArenaRecorder recorder(
        replay::HeaderForSlots(match.World, 9, files, FORMICOR_SAMPLE_COLONY_DIR));
    recorder.Record(match.World, 0, {}, std::nullopt);
    for (int32_t frame = 1; frame <= kLastFrame; ++frame) {
        const FrameReport report = RunFrame(match.World);
        recorder.Record(match.World, report.Food, {report.ColonyTotals, match.World.Statistics},
                        std::nullopt);
    }
    return recorder.Writer().FileBytes();
}

// Once the page is ready: jumps to frame 260 through the address, then steps
// forward to kShownFrame with the arrow key, highlighting the second colony
// after 10 steps and clearing it after 25.
constexpr const char *kStepper = R"(<script>
function stepWhenReady() {
  if (document.body.dataset.ready !== 'true') {
    setTimeout(stepWhenReady, 50);
    return;
  }
  location.hash = '#frame=260';
  setTimeout(() => {
    const row = document.querySelectorAll('#scoreboard tbody tr')[1];
    for (let step = 1; step <= 40; ++step) {
      document.dispatchEvent(new KeyboardEvent('keydown', {key: 'ArrowRight'}));
      if (step === 10 || step === 25) {
        row.click();
      }
    }
  }, 200);
}
stepWhenReady();
</script>)";

std::string ReadBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Chromium's picture of the page at address as PNG bytes; empty when it
// wrote none.
std::string Screenshot(const TemporaryFolder &folder, const std::string &address,
                       const std::string &name) {
    const std::string shot = folder / (name + ".png");
    const std::string command =
        "timeout -k 10 120 " FORMICOR_CHROMIUM
        " --headless --no-sandbox --disable-gpu --no-first-run --disable-background-networking"
        " --disable-component-update --disable-sync --hide-scrollbars"
        " --force-device-scale-factor=1 --force-color-profile=srgb --user-data-dir=" +
        folder / ("profile-" + name) +
        " --window-size=1300,900 --virtual-time-budget=30000 --screenshot=" + shot + " '" +
        address + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return ReadBytes(shot);
}

TEST(PageStepsTest, SteppedPageShowsWhatThePageOpenedAtTheFrameShows) {
    TemporaryFolder folder;
    replay::ReplayReader reader(RecordSampleColonies());
    const std::string page = page::ReplayPageHtml(reader);
    const size_t end = page.rfind("</body>");
    ASSERT_NE(end, std::string::npos);
    std::ofstream(folder / "opened.html", std::ios::binary) << page;
    std::ofstream(folder / "stepped.html", std::ios::binary)
        << page.substr(0, end) << kStepper << page.substr(end);

    const std::string opened = Screenshot(
        folder, "file://" + folder / "opened.html#frame=" + std::to_string(kShownFrame), "opened");
    const std::string stepped = Screenshot(folder, "file://" + folder / "stepped.html", "stepped");
    ASSERT_FALSE(opened.empty());
    ASSERT_FALSE(stepped.empty());
    EXPECT_TRUE(stepped == opened) << "the stepped page's picture differs";
}

} // namespace
} // namespace formicor::test
