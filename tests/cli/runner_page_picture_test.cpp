// The replay page draws the field as the window draws it: Chromium's picture
// of the page holds, pixel for pixel, the window's picture of the same frame.
#include "png_pixels.h"
#include "runner_process.h"
#include "support/temporary_folder.h"

#include "core/world/arena.h"
#include "core/world/world_state.h"
#include "replay/replay_reader.h"
#include "view/field_renderer.h"
#include "view/picture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace formicor::test {
namespace {

// The one frame both pictures show: the page receives it as #frame=300 in its address and the
// reader seeks to it, so it must lie within the 400 frames recorded below.
constexpr int kShownFrame = 300;
// Where the field may lie in the page's picture: below the title, near the
// left edge.
constexpr int kSearchWidth = 100;
constexpr int kSearchHeight = 200;

std::string ReadBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Compares one whole row of the field, all Picture::kWidth pixels, with the shot at the given
// corner and stops at the first pixel that differs; it both places the field (row 0) and counts
// the rows that differ.
bool RowMatches(const PngPixels &shot, const Picture &field, int left, int top, int row) {
    for (int x = 0; x < Picture::kWidth; ++x) {
        if (shot.At(left + x, top + row) != field.Pixel(x, row)) {
            return false;
        }
    }
    return true;
}

// Where the field's top row lies in the page's picture, if it does.
std::optional<std::pair<int, int>> FindField(const PngPixels &shot, const Picture &field) {
    // Corners are tried top to bottom, then left to right, bounded by the search area and by the
    // shot's size so the whole field fits; a shot smaller than the field gives nullopt at once.
    for (int top = 0; top < kSearchHeight && top + Picture::kHeight <= shot.height; ++top) {
        for (int left = 0; left < kSearchWidth && left + Picture::kWidth <= shot.width; ++left) {
            // Only the top row decides the place, so the first corner whose row 0 matches is
            // taken, and the rows below it are then counted against that corner.
            if (RowMatches(shot, field, left, top, 0)) {
                return std::make_pair(left, top);
            }
        }
    }
    return std::nullopt;
}

TEST(RunnerPagePictureTest, TheFieldIsTheWindowsPictureOfTheFrame) {
    TemporaryFolder folder;
    const std::string replay = folder / "contest.replay";
    const std::string page = folder / "contest.html";
    const std::string shotFile = folder / "page.png";
    // The runner records 400 frames of the four sample colonies with seed 1, then writes the page
    // from that recording alone.
    std::vector<std::string> record = {"--seed", "1", "--frames", "400", "--record", replay};
    for (const char *name : {"castes", "gatherer", "raider", "trail_maker"}) {
        record.push_back(std::string(FORMICOR_SAMPLE_COLONY_DIR) + "/" + name + ".so");
    }
    ASSERT_EQ(RunRunner(record).exitStatus, 0);
    ASSERT_EQ(RunRunner({"--replay", replay, "--html", page}).exitStatus, 0);
    // Chromium is given one device pixel per CSS pixel and the sRGB colour profile, so the page's
    // pixels can equal the Picture's values one to one; the virtual time budget lets the page's
    // script finish, and the process is ended after 120 seconds.
    const RunnerResult shot = RunProgram(
        {FORMICOR_CHROMIUM, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--hide-scrollbars", "--force-device-scale-factor=1", "--force-color-profile=srgb",
         "--user-data-dir=" + folder / "profile", "--window-size=1300,900",
         "--virtual-time-budget=30000", "--screenshot=" + shotFile,
         "file://" + page + "#frame=" + std::to_string(kShownFrame)},
        120);
    ASSERT_EQ(shot.exitStatus, 0) << shot.err;
    const std::optional<PngPixels> pixels = ReadPng(ReadBytes(shotFile));
    ASSERT_TRUE(pixels.has_value());

    replay::ReplayReader reader = replay::ReplayReader::Open(replay);
    Arena arena;
    // The arena is rebuilt from the recorded world of frame 300 and drawn as the window draws it,
    // giving the picture to look for.
    ApplyWorld(arena, reader.Seek(kShownFrame).World);
    Picture field;
    DrawField(arena, false, field);

    const auto place = FindField(*pixels, field);
    ASSERT_TRUE(place.has_value()) << "the field's top row is nowhere in the page";
    // Every row is checked, not just up to the first bad one, so a failure reports how many of the
    // field's rows differ.
    int differing = 0;
    for (int row = 0; row < Picture::kHeight; ++row) {
        differing += RowMatches(*pixels, field, place->first, place->second, row) ? 0 : 1;
    }
    EXPECT_EQ(differing, 0) << "rows of the field that differ from the window's";
}

} // namespace
} // namespace formicor::test
