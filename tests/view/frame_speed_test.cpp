// The frame rates and the caption that shows them.
#include "view/frame_speed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formicor::test {
namespace {

// Normal stands for Reset.
enum class Press { Faster, Slower, Normal };

struct SpeedCase {
    std::vector<Press> Presses;
    int32_t Interval;
    std::string Running;
    std::string Paused;
};

TEST(FrameSpeedTest, StepsThroughTheRatesAndNamesThemInTheCaption) {
    using enum Press;
    // The rates run 1000, 500, 200, 100, 50, 20 and 0 ms. 100 is the start and names no speed in
    // the caption, and 0 is called fastest. The others show 1000 / interval frames per second,
    // singular at 1, and presses past either end change nothing.
    const SpeedCase cases[] = {
        {{}, 100, "Formicor v2", "Formicor v2 - paused"},
        {{Faster}, 50, "Formicor v2 - 20 frames/s", "Formicor v2 - 20 frames/s - paused"},
        {{Faster, Faster}, 20, "Formicor v2 - 50 frames/s", "Formicor v2 - 50 frames/s - paused"},
        {{Faster, Faster, Faster}, 0, "Formicor v2 - fastest", "Formicor v2 - fastest - paused"},
        {{Faster, Faster, Faster, Faster},
         0,
         "Formicor v2 - fastest",
         "Formicor v2 - fastest - paused"},
        {{Slower}, 200, "Formicor v2 - 5 frames/s", "Formicor v2 - 5 frames/s - paused"},
        {{Slower, Slower}, 500, "Formicor v2 - 2 frames/s", "Formicor v2 - 2 frames/s - paused"},
        {{Slower, Slower, Slower},
         1000,
         "Formicor v2 - 1 frame/s",
         "Formicor v2 - 1 frame/s - paused"},
        {{Slower, Slower, Slower, Slower},
         1000,
         "Formicor v2 - 1 frame/s",
         "Formicor v2 - 1 frame/s - paused"},
        {{Faster, Faster, Faster, Slower},
         20,
         "Formicor v2 - 50 frames/s",
         "Formicor v2 - 50 frames/s - paused"},
        {{Slower, Slower, Normal}, 100, "Formicor v2", "Formicor v2 - paused"},
        {{Faster, Faster, Faster, Normal}, 100, "Formicor v2", "Formicor v2 - paused"},
    };
    for (const SpeedCase &speedCase : cases) {
        // Each case starts from a fresh FrameSpeed, so its presses count from the 100 ms start.
        FrameSpeed speed;
        for (Press press : speedCase.Presses) {
            switch (press) {
            case Faster:
                speed.Faster();
                break;
            case Slower:
                speed.Slower();
                break;
            case Normal:
                speed.Reset();
                break;
            }
        }
        SCOPED_TRACE(speedCase.Running);
        EXPECT_EQ(speed.IntervalMs(), speedCase.Interval);
        EXPECT_EQ(WindowCaption(speed, false), speedCase.Running);
        EXPECT_EQ(WindowCaption(speed, true), speedCase.Paused);
    }
}

TEST(FrameSpeedTest, TheEndsOfTheLadderSayNoFurther) {
    FrameSpeed speed;
    int faster = 0;
    // Faster reports whether it moved: three steps lead from 100 to 0 ms.
    while (speed.Faster()) {
        ++faster;
    }
    EXPECT_EQ(faster, 3);
    EXPECT_EQ(speed.Rate(), 0);
    int slower = 0;
    while (speed.Slower()) {
        ++slower;
    }
    // Going from fastest back to slowest takes six steps: 20, 50, 100, 200, 500 and 1000 ms.
    EXPECT_EQ(slower, 6);
    // Rate reads 0 at the fastest rung and 1 at the slowest.
    EXPECT_EQ(speed.Rate(), 1);
}

} // namespace
} // namespace formicor::test
