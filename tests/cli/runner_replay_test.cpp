// Replays from the command line: --record, --replay printing what the live
// run printed, --from going on from a recorded frame, and damaged files.
#include "runner_process.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace formicor::test {
namespace {

namespace fs = std::filesystem;

// A replay file in the temporary folder, removed at the end of the test.
class TempReplay {
  public:
    explicit TempReplay(const std::string &name)
        : path_(fs::temp_directory_path() /
                ("formicor-" + std::to_string(getpid()) + "-" + name + ".replay")) {}
    ~TempReplay() {
        std::error_code ignored;
        fs::remove(path_, ignored);
    }
    TempReplay(const TempReplay &) = delete;
    TempReplay &operator=(const TempReplay &) = delete;
    std::string Path() const { return path_.string(); }

  private:
    fs::path path_;
};

std::string SampleColony(const std::string &name) {
    return std::string(FORMICOR_SAMPLE_COLONY_DIR) + "/" + name + ".so";
}

// Two sample colonies that fight, a colony whose plug-in faults in some
// frames and one whose names and log lines need escaping.
std::vector<std::string> Contest() {
    return {SampleColony("raider"), SampleColony("gatherer"), "frame_fault_third_step.so",
            "runner_chatter.so"};
}

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The frame a JSON line speaks of; -1 for the line of the seed.
int FrameOf(const std::string &line) {
    const std::string key = "{\"frame\": ";
    return line.rfind(key, 0) == 0 ? std::stoi(line.substr(key.size())) : -1;
}

std::vector<std::string> LinesAfter(const std::string &out, int frame) {
    std::vector<std::string> kept;
    for (const std::string &line : Lines(out)) {
        if (FrameOf(line) > frame) {
            kept.push_back(line);
        }
    }
    return kept;
}

// A statistic summed over the colonies of the last standings of a JSON run.
int LastStandingsTotal(const std::string &out, const std::string &field) {
    int total = 0;
    for (const std::string &line : Lines(out)) {
        const nlohmann::json object = nlohmann::json::parse(line);
        if (object.contains("colonies")) {
            total = 0;
            for (const nlohmann::json &colony : object["colonies"]) {
                total += colony[field].get<int>();
            }
        }
    }
    return total;
}

std::string ReadBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {(std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()};
}

void PutU32(std::string &bytes, size_t at, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<char>(value >> (8 * i));
    }
}

// Where the first chunk starts: after the magic, the version, the header's
// size and the header.
size_t FirstChunk(const std::string &bytes) {
    const auto byte = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at]));
    };
    return 14 + (byte(10) | byte(11) << 8U | byte(12) << 16U | byte(13) << 24U);
}

TEST(RunnerReplayTest, ReplayPrintsWhatTheLiveRunPrintedByteForByte) {
    const std::vector<std::vector<std::string>> outputOptions = {
        {"--json", "--log"}, {"--log"}, {"--every", "7"}, {"--json", "--every", "50", "--log"}};
    for (const std::vector<std::string> &options : outputOptions) {
        SCOPED_TRACE(options.front() + " ...");
        TempReplay file("same-output");
        const RunnerResult live = RunRunner(
            Concat(Concat({"--seed", "4", "--frames", "300", "--record", file.Path()}, options),
                   Contest()));
        ASSERT_EQ(live.exitStatus, 0) << live.err;
        const RunnerResult replayed = RunRunner(Concat({"--replay", file.Path()}, options));
        ASSERT_EQ(replayed.exitStatus, 0) << replayed.err;
        EXPECT_EQ(replayed.out, live.out);
        EXPECT_GT(live.out.size(), 1000U);
    }
}

// The file depends on the contest alone: whatever the run prints, the same
// contest records the same bytes.
TEST(RunnerReplayTest, SameContestRecordsTheSameBytesWithAnyOutputOptions) {
    const std::vector<std::vector<std::string>> outputOptions = {
        {}, {"--log"}, {"--json"}, {"--json", "--log", "--every", "7"}};
    std::vector<std::string> recorded;
    for (const std::vector<std::string> &options : outputOptions) {
        TempReplay file("same-bytes");
        const RunnerResult live = RunRunner(
            Concat(Concat({"--seed", "6", "--frames", "300", "--record", file.Path()}, options),
                   Contest()));
        ASSERT_EQ(live.exitStatus, 0) << live.err;
        recorded.push_back(ReadBytes(file.Path()));
    }
    EXPECT_GT(recorded[0].size(), 1000U);
    for (size_t i = 1; i < recorded.size(); ++i) {
        EXPECT_TRUE(recorded[i] == recorded[0]) << "output options " << i;
    }
}

// The chunks depend on the contest alone: copies of the libraries under other
// names record the same chunk bytes, only the header (names and paths)
// differs. A recording on another platform, whose libraries are other files,
// has the same chunks too (checked under Wine).
TEST(RunnerReplayTest, ChunksAreTheSameBytesWhateverTheLibrariesAreCalled) {
    const fs::path copies =
        fs::temp_directory_path() / ("formicor-" + std::to_string(getpid()) + "-renamed-colonies");
    fs::create_directories(copies);
    fs::copy_file(SampleColony("gatherer"), copies / "first.so",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(SampleColony("raider"), copies / "second.so",
                  fs::copy_options::overwrite_existing);
    TempReplay original("chunks-original");
    TempReplay renamed("chunks-renamed");
    ASSERT_EQ(RunRunner({"--seed", "8", "--frames", "300", "--record", original.Path(),
                         SampleColony("gatherer"), SampleColony("raider")})
                  .exitStatus,
              0);
    ASSERT_EQ(RunRunner({"--seed", "8", "--frames", "300", "--record", renamed.Path(),
                         (copies / "first.so").string(), (copies / "second.so").string()})
                  .exitStatus,
              0);
    std::error_code ignored;
    fs::remove_all(copies, ignored);
    const std::string a = ReadBytes(original.Path());
    const std::string b = ReadBytes(renamed.Path());
    EXPECT_NE(a, b);
    // The chunks lie between the header and the end record with the file's
    // checksum (44 bytes).
    const std::string chunksA = a.substr(FirstChunk(a), a.size() - 44 - FirstChunk(a));
    const std::string chunksB = b.substr(FirstChunk(b), b.size() - 44 - FirstChunk(b));
    EXPECT_GT(chunksA.size(), 1000U);
    EXPECT_TRUE(chunksA == chunksB);
}

TEST(RunnerReplayTest, ReplayShowsFaultsAndLogLines) {
    TempReplay file("faults");
    const RunnerResult live = RunRunner(Concat(
        {"--seed", "4", "--frames", "40", "--json", "--log", "--record", file.Path()}, Contest()));
    ASSERT_EQ(live.exitStatus, 0) << live.err;
    const RunnerResult replayed = RunRunner({"--replay", file.Path(), "--json", "--log"});
    EXPECT_TRUE(Contains(replayed.out, "\"fault\": ")) << replayed.out;
    EXPECT_TRUE(Contains(replayed.out, "\"log\": ")) << replayed.out;
    EXPECT_TRUE(Contains(replayed.err, "plug-in fault")) << replayed.err;
}

// A run that --stop-on-fault ends is recorded up to its last frame; one that
// --strict ends before any frame writes no file and says so.
TEST(RunnerReplayTest, RecordingEndsWhereTheRunEnds) {
    TempReplay stopped("stopped");
    const RunnerResult live = RunRunner(Concat(
        {"--seed", "4", "--frames", "300", "--json", "--stop-on-fault", "--record", stopped.Path()},
        Contest()));
    ASSERT_EQ(live.exitStatus, 3) << live.err;
    EXPECT_TRUE(Contains(live.out, "\"fault\": ")) << live.out;
    const RunnerResult replayed = RunRunner({"--replay", stopped.Path(), "--json"});
    ASSERT_EQ(replayed.exitStatus, 0) << replayed.err;
    EXPECT_EQ(replayed.out, live.out);
    EXPECT_LT(FrameOf(Lines(replayed.out).back()), 300);

    TempReplay strict("strict");
    const RunnerResult refused =
        RunRunner({"--strict", "--record", strict.Path(), SampleColony("raider"), "absent.so"});
    EXPECT_EQ(refused.exitStatus, 2);
    EXPECT_TRUE(Contains(refused.err, "was not written")) << refused.err;
    EXPECT_FALSE(fs::exists(strict.Path()));
}

// On several seeds and line-ups (two, four and twelve colonies), a fork at
// the first frames, around a chunk's border and at the last frame goes on as
// the original did.
TEST(RunnerReplayTest, ForkWithTheSameLibrariesGoesOnAsTheOriginal) {
    struct LineUp {
        const char *seed;
        std::vector<std::string> colonies;
    };
    const std::vector<LineUp> lineUps = {
        {"9", Contest()},
        {"2", {SampleColony("castes"), SampleColony("trail_maker")}},
        {"12",
         {SampleColony("castes"), SampleColony("gatherer"), SampleColony("raider"),
          SampleColony("trail_maker"), "frame_egg_layer.so", "frame_forager.so",
          "frame_south_walker.so", "idle.so", "app_logger.so", "runner_chatter.so",
          "frame_fault_third_step.so", "frame_negative_egg.so"}},
    };
    const std::vector<std::string> options = {"--json", "--log", "--every", "10"};
    for (const LineUp &lineUp : lineUps) {
        SCOPED_TRACE("seed " + std::string(lineUp.seed));
        TempReplay file("fork-same");
        const RunnerResult original = RunRunner(Concat(
            Concat({"--seed", lineUp.seed, "--frames", "300", "--record", file.Path()}, options),
            lineUp.colonies));
        ASSERT_EQ(original.exitStatus, 0) << original.err;
        // The statistics in the standings go on from the recorded counters.
        EXPECT_GT(LastStandingsTotal(original.out, "born"), 0);
        const RunnerResult replayed = RunRunner(Concat({"--replay", file.Path()}, options));
        EXPECT_EQ(replayed.out, original.out);
        for (int at : {0, 1, 249, 250, 251, 299}) {
            SCOPED_TRACE("at frame " + std::to_string(at));
            const RunnerResult fork = RunRunner(
                Concat(Concat({"--from", file.Path(), "--at", std::to_string(at)}, options),
                       lineUp.colonies));
            ASSERT_EQ(fork.exitStatus, 0) << fork.err;
            EXPECT_EQ(LinesAfter(fork.out, at), LinesAfter(original.out, at));
            EXPECT_EQ(Lines(fork.out).front(), Lines(original.out).front());
            EXPECT_FALSE(Contains(fork.err, "differs")) << fork.err;
        }
    }
}

TEST(RunnerReplayTest, ForkRunsToTheFrameAsked) {
    TempReplay file("fork-frames");
    ASSERT_EQ(
        RunRunner(Concat({"--seed", "2", "--frames", "60", "--record", file.Path()}, Contest()))
            .exitStatus,
        0);
    const RunnerResult fork = RunRunner(
        Concat({"--from", file.Path(), "--at", "50", "--frames", "90", "--json"}, Contest()));
    ASSERT_EQ(fork.exitStatus, 0) << fork.err;
    EXPECT_EQ(FrameOf(Lines(fork.out).back()), 90);
    EXPECT_TRUE(Contains(fork.err, "40 frames")) << fork.err;
}

TEST(RunnerReplayTest, ForkWithAnotherLibraryRunsAndNamesTheDifferentHash) {
    TempReplay file("fork-other");
    ASSERT_EQ(RunRunner({"--seed", "3", "--frames", "30", "--record", file.Path(), "idle.so",
                         "frame_south_walker.so"})
                  .exitStatus,
              0);
    const RunnerResult fork = RunRunner({"--from", file.Path(), "--at", "20", "--json",
                                         "frame_forager.so", "frame_south_walker.so"});
    ASSERT_EQ(fork.exitStatus, 0) << fork.err;
    EXPECT_TRUE(Contains(fork.err, "slot 0: frame_forager.so (SHA-256 ")) << fork.err;
    EXPECT_TRUE(Contains(fork.err, "differs from the recorded idle.so (SHA-256 ")) << fork.err;
    EXPECT_FALSE(Contains(fork.err, "slot 1:")) << fork.err;
    EXPECT_EQ(FrameOf(Lines(fork.out).back()), 30);
    EXPECT_TRUE(Contains(fork.out, "\"name\": \"Forager\"")) << fork.out;

    // A recorded colony the fork gives no library is named too.
    const RunnerResult fewer = RunRunner({"--from", file.Path(), "--at", "20", "idle.so"});
    ASSERT_EQ(fewer.exitStatus, 0) << fewer.err;
    EXPECT_TRUE(Contains(fewer.err, "slot 1: the recorded ")) << fewer.err;
    EXPECT_TRUE(Contains(fewer.err, "(frame_south_walker.so) has no library in the fork"))
        << fewer.err;
    EXPECT_FALSE(Contains(fewer.err, "slot 0:")) << fewer.err;
}

// A fork between two full frames runs the recorded colonies again from the
// full frame before it; a colony whose library keeps state of its own turns
// otherwise in that run, and the first frame that differs from the recorded
// one is named, with status 2 and nothing printed. From a full frame no
// colony runs again.
TEST(RunnerReplayTest, ForkWhoseRunAgainDiffersIsRefusedWithTheFrame) {
    TempReplay file("fork-differs");
    const std::vector<std::string> colonies = {"library_counter_turner.so", "idle.so"};
    ASSERT_EQ(
        RunRunner(Concat({"--seed", "4", "--frames", "300", "--record", file.Path()}, colonies))
            .exitStatus,
        0);
    const RunnerResult between =
        RunRunner(Concat({"--from", file.Path(), "--at", "260", "--json"}, colonies));
    EXPECT_EQ(between.exitStatus, 2) << between.err;
    EXPECT_TRUE(Contains(between.err, "frame 251, run again from the full frame 250"))
        << between.err;
    EXPECT_EQ(between.out, "");
    const RunnerResult full =
        RunRunner(Concat({"--from", file.Path(), "--at", "250", "--json"}, colonies));
    EXPECT_EQ(full.exitStatus, 0) << full.err;
    EXPECT_EQ(FrameOf(Lines(full.out).back()), 300);
}

// Every file that is not a whole replay is refused with status 2 and a
// message before anything is printed or any colony is loaded.
TEST(RunnerReplayTest, BadFilesAreRefusedWithStatus2BeforeAnyOutput) {
    TempReplay good("good");
    ASSERT_EQ(RunRunner({"--seed", "3", "--frames", "300", "--record", good.Path(), "idle.so"})
                  .exitStatus,
              0);
    const std::string bytes = ReadBytes(good.Path());
    const size_t chunk = FirstChunk(bytes);
    struct Variant {
        const char *name;
        std::string bytes;
    };
    std::string hugeChunk = bytes;
    PutU32(hugeChunk, chunk + 12, 256U << 20U);
    std::string lyingIndex = bytes;
    PutU32(lyingIndex, chunk + 8, 0x7FFFFFFF);
    // The last chunk's packed bytes end before the end record and the
    // file's checksum, 44 bytes in all.
    std::string damagedLastChunk = bytes;
    damagedLastChunk[bytes.size() - 50] =
        static_cast<char>(damagedLastChunk[bytes.size() - 50] ^ 0x10);
    const std::vector<Variant> variants = {
        {"truncated", bytes.substr(0, bytes.size() / 2)},
        {"foreign", "frame  team  colony\n"},
        {"huge-chunk", hugeChunk},
        {"lying-index", lyingIndex},
        {"damaged-last-chunk", damagedLastChunk},
    };
    std::vector<std::unique_ptr<TempReplay>> files;
    std::map<std::string, std::string> paths;
    for (const Variant &variant : variants) {
        files.push_back(std::make_unique<TempReplay>(variant.name));
        std::ofstream(files.back()->Path(), std::ios::binary) << variant.bytes;
        paths[variant.name] = files.back()->Path();
    }
    const std::string folder = fs::temp_directory_path().string();

    struct Case {
        std::vector<std::string> arguments;
        const char *message;
    };
    const std::vector<Case> cases = {
        {{"--replay", folder}, "is not a regular file"},
        {{"--replay", "/dev/zero"}, "is not a regular file"},
        {{"--from", "/dev/zero", "--at", "3", "idle.so"}, "is not a regular file"},
        {{"--replay", "/nonexistent/formicor.replay"}, "cannot open"},
        {{"--replay", paths["truncated"]}, "ends too early"},
        {{"--from", paths["truncated"], "--at", "3", "idle.so"}, "ends too early"},
        {{"--replay", paths["foreign"]}, "not a Formicor replay"},
        {{"--replay", paths["huge-chunk"]}, "chunk index is damaged"},
        {{"--from", paths["lying-index"], "--at", "3", "idle.so"}, "chunk index is damaged"},
        {{"--replay", paths["lying-index"]}, "chunk index is damaged"},
        {{"--replay", paths["damaged-last-chunk"], "--every", "1"},
         "chunk 2 (frames 250 to 300) is damaged"},
        {{"--from", good.Path(), "--at", "301", "idle.so"}, "frame 301 is not in the replay"},
        {{"--from", good.Path(), "--at", "20", "--frames", "20", "idle.so"}, "not after --at"},
        {{"--replay", good.Path(), "idle.so"}, "--replay takes only"},
        {{"--replay", good.Path(), "--load-timeout", "100"}, "--replay takes only"},
        {{"--from", good.Path(), "idle.so"}, "--from and --at go together"},
        {{"--from", good.Path(), "--at", "2", "--seed", "1"}, "leave out --seed"},
    };
    for (const Case &bad : cases) {
        SCOPED_TRACE(bad.arguments.front() + " " + bad.arguments[1]);
        const RunnerResult run = RunRunner(bad.arguments);
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_TRUE(Contains(run.err, bad.message)) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(Contains(run.err, "formicor-run: seed ")) << run.err;
    }
}

// A flipped bit anywhere in a file is refused with status 2, never printed
// as another contest (every byte is checked in formicor_replay_tests).
TEST(RunnerReplayTest, FlippedBitsAreRefusedWithStatus2) {
    TempReplay good("flip-source");
    ASSERT_EQ(
        RunRunner({"--seed", "5", "--frames", "40", "--record", good.Path(), "idle.so"}).exitStatus,
        0);
    const std::string bytes = ReadBytes(good.Path());
    constexpr size_t kFlips = 24;
    for (size_t i = 0; i < kFlips; ++i) {
        const size_t at = i * bytes.size() / kFlips + i % 7;
        SCOPED_TRACE("byte " + std::to_string(at));
        std::string flipped = bytes;
        flipped[at] = static_cast<char>(flipped[at] ^ (1U << (i % 8)));
        TempReplay damaged("flipped");
        std::ofstream(damaged.Path(), std::ios::binary) << flipped;
        for (const char *command : {"--replay", "--from"}) {
            const RunnerResult run =
                std::string(command) == "--replay"
                    ? RunRunner({"--replay", damaged.Path(), "--json", "--log"})
                    : RunRunner({"--from", damaged.Path(), "--at", "2", "idle.so"});
            EXPECT_EQ(run.exitStatus, 2);
            EXPECT_EQ(run.out, "");
            EXPECT_TRUE(Contains(run.err, "formicor-run: " + damaged.Path() + ": ")) << run.err;
        }
    }
}

// A recording or page that could not be written is found before the run,
// which is then not played: no standings, no file, the folder as it was.
TEST(RunnerReplayTest, UnwritableOutputFilesAreRefusedBeforeTheRun) {
    struct Case {
        const char *record;
        const char *page;
        const char *refused;
        const char *reason;
    };
    for (const Case &bad : {
             Case{"missing/x.replay", nullptr, "missing/x.replay", "No such file or directory"},
             Case{"folder", nullptr, "folder", "it is a folder"},
             Case{"x.replay", "missing/x.html", "missing/x.html", "No such file or directory"},
         }) {
        SCOPED_TRACE(bad.refused);
        TemporaryFolder folder;
        fs::create_directory(folder / "folder");
        std::vector<std::string> arguments = {"--frames", "3", "--record", folder / bad.record};
        if (bad.page != nullptr) {
            arguments.insert(arguments.end(), {"--html", folder / bad.page});
        }
        arguments.push_back("idle.so");
        const RunnerResult run = RunRunner(arguments);
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(Contains(run.err, "formicor-run: cannot write " + (folder / bad.refused) +
                                          ": " + bad.reason + "; nothing was played"))
            << run.err;
        EXPECT_FALSE(Contains(run.err, "frames in")) << run.err;
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"folder"});
    }
}

// A recording replaces the file it is written over whole, and leaves no
// partial file beside it.
TEST(RunnerReplayTest, ARecordingReplacesTheFileItIsWrittenOver) {
    TemporaryFolder folder;
    const std::string replay = folder / "x.replay";
    std::ofstream(replay) << "an older file";
    const RunnerResult run =
        RunRunner({"--seed", "3", "--frames", "3", "--record", replay, "idle.so"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const RunnerResult printed = RunRunner({"--replay", replay});
    EXPECT_EQ(printed.exitStatus, 0) << printed.err;
    EXPECT_EQ(printed.out, run.out);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

} // namespace
} // namespace formicor::test
