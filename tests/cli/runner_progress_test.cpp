// Off a terminal, a run that lasts longer than the progress interval tells
// how far it is in lines of their own on standard error; a short run does not.
#include "runner_process.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace formicor::test {
namespace {

TEST(RunnerProgressTest, OffATerminalOnlyALongRunWritesProgressLinesToStandardError) {
    // 48 calls of a quarter of a second each: at least 12 seconds.
    const RunnerResult slow = RunRunner({"--frames", "48", "--seed", "1", "runner_sleeper.so"});
    ASSERT_EQ(slow.exitStatus, 0) << slow.err;
    const std::regex progress(R"(formicor-run: frame ([0-9]+) of 48 \(([0-9]+)%\))");
    int shown = 0;
    for (const std::string &line : Lines(slow.err)) {
        std::smatch parts;
        if (line.rfind("formicor-run: frame ", 0) != 0) {
            continue;
        }
        ASSERT_TRUE(std::regex_match(line, parts, progress)) << line;
        const int frame = std::stoi(parts[1]);
        EXPECT_GE(frame, 1) << line;
        EXPECT_LE(frame, 48) << line;
        EXPECT_EQ(std::stoi(parts[2]), frame * 100 / 48) << line;
        ++shown;
    }
    EXPECT_GE(shown, 1) << slow.err;
    EXPECT_FALSE(Contains(slow.err, "\r")) << slow.err;
    EXPECT_FALSE(Contains(slow.out, "formicor-run: frame")) << slow.out;

    const RunnerResult quick = RunRunner({"--frames", "48", "--seed", "1", "idle.so"});
    ASSERT_EQ(quick.exitStatus, 0) << quick.err;
    EXPECT_FALSE(Contains(quick.err, "formicor-run: frame")) << quick.err;
}

} // namespace
} // namespace formicor::test
