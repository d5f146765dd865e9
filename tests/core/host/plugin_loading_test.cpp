#include "core/host/ai_slots.h"
#include "core/host/fault_guard.h"
#include "probe_arena.h"
#include "support/scoped_time_limit.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace formicor::test {
namespace {

std::string ShortString(const TShortString field) {
    return std::string(reinterpret_cast<const char *>(field + 1), field[0]);
}

bool AllZero(const uint8_t *bytes, size_t count) {
    return std::all_of(bytes, bytes + count, [](uint8_t b) { return b == 0; });
}

// A message made of lead, two line breaks and the loader's own text.
void ExpectLoaderMessage(const std::string &message, const std::string &lead) {
    const std::string head = lead + "\n\n";
    ASSERT_GE(message.size(), head.size()) << message;
    EXPECT_EQ(message.substr(0, head.size()), head);
    EXPECT_GT(message.size(), head.size()) << "the loader's text is missing";
}

class LoadAITest : public testing::Test {
  protected:
    LoadAITest() {
        // A record of a former plug-in, to see what loading leaves alone.
        std::memset(&slot.Info, 0xAA, sizeof slot.Info);
        SetShortString(slot.Info.Name, "Former");
    }
    ~LoadAITest() override { UnloadAI(slot); }

    bool Load(const std::string &name) { return LoadFrom(ColonyFolder(), name); }

    // Loads; a message goes to the sink as the window would show it.
    bool LoadFrom(const std::filesystem::path &folder, const std::string &name) {
        const LoadResult result = LoadAI(slot, folder, name);
        if (result.Outcome != LoadOutcome::Loaded) {
            sink.ShowMessage(result.Message);
        }
        return result.Outcome == LoadOutcome::Loaded;
    }

    TAISlot slot;
    RecordingSink sink;
};

TEST_F(LoadAITest, LoadsALibraryWithExecAIAndAIInfo) {
    EXPECT_TRUE(Load(TestColonyFile("c_probe")));
    EXPECT_TRUE(slot.IsLoaded());
    EXPECT_NE(slot.Entry, nullptr);
    EXPECT_EQ(SlotName(slot), kCProbeName);
    // The probe writes only Name; the rest of the record it was handed was
    // zeroed and is taken over as it is.
    EXPECT_TRUE(AllZero(slot.Info.Name + 1 + kCProbeName.size(), 255 - kCProbeName.size()));
    EXPECT_TRUE(AllZero(slot.Info.Extra1, sizeof slot.Info.Extra1));
    EXPECT_TRUE(AllZero(slot.Info.ExtraNumber, sizeof slot.Info.ExtraNumber));
    EXPECT_TRUE(AllZero(slot.Info.Extra2, sizeof slot.Info.Extra2));
    EXPECT_TRUE(sink.Messages.empty());
}

TEST_F(LoadAITest, NamesALibraryWithoutAIInfoAfterItsFile) {
    const std::string file = TestColonyFile("c_no_info");
    EXPECT_TRUE(Load(file));
    EXPECT_TRUE(slot.IsLoaded());
    EXPECT_NE(slot.Entry, nullptr);
    EXPECT_EQ(SlotName(slot), file);
    EXPECT_EQ(ShortString(slot.Info.Extra1), "N/A");
    EXPECT_EQ(ShortString(slot.Info.Extra2), "N/A");
    EXPECT_TRUE(AllZero(slot.Info.ExtraNumber, sizeof slot.Info.ExtraNumber));
    // Only the length byte and the three characters are written.
    EXPECT_EQ(slot.Info.Extra1[4], 0xAA);
    EXPECT_EQ(slot.Info.Extra2[255], 0xAA);
    EXPECT_TRUE(sink.Messages.empty());
}

TEST_F(LoadAITest, MissingFileIsReportedAndLeavesTheSlotEmpty) {
    EXPECT_FALSE(Load("missing.so"));
    EXPECT_FALSE(slot.IsLoaded());
    EXPECT_EQ(slot.Entry, nullptr);
    EXPECT_EQ(SlotName(slot), "Former");
    ASSERT_EQ(sink.Messages.size(), 1U);
    ExpectLoaderMessage(sink.Messages[0], "an error occured while loading missing.so");
}

TEST_F(LoadAITest, FileThatIsNotALibraryIsReported) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("formicor-not-a-library-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
    const std::string file = TestColonyFile("not_a_library");
    std::ofstream(folder / file) << "This is a text file, not a library.\n";

    EXPECT_FALSE(LoadFrom(folder, file));
    std::filesystem::remove_all(folder);

    EXPECT_FALSE(slot.IsLoaded());
    EXPECT_EQ(slot.Entry, nullptr);
    EXPECT_EQ(SlotName(slot), "Former");
    ASSERT_EQ(sink.Messages.size(), 1U);
    ExpectLoaderMessage(sink.Messages[0], "an error occured while loading " + file);
}

TEST_F(LoadAITest, LibraryWithoutExecAIIsReportedAndReleased) {
    const std::string file = TestColonyFile("c_no_exec");
    EXPECT_FALSE(Load(file));
    EXPECT_FALSE(slot.IsLoaded());
    EXPECT_EQ(slot.Entry, nullptr);
    EXPECT_EQ(SlotName(slot), "Former");
    ASSERT_EQ(sink.Messages.size(), 1U);
    ExpectLoaderMessage(sink.Messages[0], "Couldnt find ExecAI in target DLL");
    EXPECT_FALSE(IsLibraryLoaded(ColonyFolder() / file));
}

TEST_F(LoadAITest, UnloadReleasesTheLibraryAndKeepsTheName) {
    const std::string file = TestColonyFile("c_no_info");
    ASSERT_TRUE(Load(file));
    EXPECT_TRUE(IsLibraryLoaded(ColonyFolder() / file));
    UnloadAI(slot);
    EXPECT_FALSE(slot.IsLoaded());
    EXPECT_EQ(slot.Entry, nullptr);
    EXPECT_EQ(SlotName(slot), file);
    EXPECT_FALSE(IsLibraryLoaded(ColonyFolder() / file));
    UnloadAI(slot);
    EXPECT_EQ(SlotName(slot), file);
}

// A folder of its own for files a test makes, removed at the end.
class ScratchFolder {
  public:
    const std::filesystem::path &Path() const { return folder_.Path(); }

    // Writes the first count bytes of a test colony under name (all of them
    // for count 0), in place, as cp does over an existing file.
    void Write(const std::string &name, const std::string &colony, size_t count = 0) const {
        std::ifstream in(ColonyFolder() / TestColonyFile(colony), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (count != 0) {
            bytes.resize(std::min(count, bytes.size()));
        }
        std::ofstream(folder_.Path() / name, std::ios::binary | std::ios::trunc) << bytes;
    }

  private:
    TemporaryFolder folder_;
};

struct StartUpCase {
    const char *Colony;
    const char *Described; // what the loader message says
};

void PrintTo(const StartUpCase &start, std::ostream *out) {
    *out << start.Colony;
}

// Start-up and shutdown code that faults, throws, exits or hangs: the
// library cannot be loaded, as the first message says, and the next one
// loads.
class StartUpTest : public LoadAITest, public testing::WithParamInterface<StartUpCase> {
  protected:
    const ScopedLoadTimeLimit limit{kShortLoadTimeLimitMs};
};

TEST_P(StartUpTest, FailingStartUpIsALoadFailureAndLoadingGoesOn) {
    const std::string file = TestColonyFile(GetParam().Colony);
    EXPECT_FALSE(Load(file));
    EXPECT_EQ(slot.Module, nullptr);
    EXPECT_EQ(SlotName(slot), "Former");
    ASSERT_EQ(sink.Messages.size(), 1U);
    ExpectLoaderMessage(sink.Messages[0], "an error occured while loading " + file);
    EXPECT_NE(sink.Messages[0].find(GetParam().Described), std::string::npos) << sink.Messages[0];
    EXPECT_FALSE(IsLibraryLoaded(ColonyFolder() / file));
    EXPECT_TRUE(Load(TestColonyFile("c_probe")));
}

const StartUpCase kStartUps[] = {
    {"fault_startup", "signal SIGSEGV"},
    {"fault_startup_throw", "signal SIGABRT"},
    {"fault_startup_hang", "did not finish within the time limit of 300 ms"},
    {"fault_shutdown", "signal SIGSEGV"},
    {"fault_startup_exit_zero", "start-up or shutdown code ended the process with exit status 0"},
};

INSTANTIATE_TEST_SUITE_P(Colonies, StartUpTest, testing::ValuesIn(kStartUps),
                         [](const testing::TestParamInfo<StartUpCase> &info) {
                             return std::string(info.param.Colony);
                         });

// Start-up code slower than a call may be is bounded by the load's own
// limit, not by the call's.
TEST_F(LoadAITest, SlowStartUpLoadsUnderTheDefaultLoadLimit) {
    const ScopedCallTimeLimit limit{kShortCallTimeLimitMs};
    ASSERT_EQ(LoadTimeLimit(), kDefaultLoadTimeLimitMs);
    EXPECT_TRUE(Load(TestColonyFile("slow_start"))) << testing::PrintToString(sink.Messages);
    EXPECT_EQ(SlotName(slot), "Slow Start");
}

// A library cut short, as when it is copied while the compiler still writes
// it: the loader would map pages beyond the end of the file.
TEST_F(LoadAITest, TruncatedLibraryIsALoadFailure) {
    const ScratchFolder folder;
    for (size_t cut : {100, 1000, 3000, 6000, 12000}) {
        const std::string file = "cut_" + std::to_string(cut) + ".so";
        folder.Write(file, "c_probe", cut);
        sink.Messages.clear();
        EXPECT_FALSE(LoadFrom(folder.Path(), file)) << cut;
        ASSERT_EQ(sink.Messages.size(), 1U) << cut;
        ExpectLoaderMessage(sink.Messages[0], "an error occured while loading " + file);
        EXPECT_EQ(slot.Module, nullptr);
    }
    EXPECT_TRUE(Load(TestColonyFile("c_probe")));
}

#ifndef _WIN32
// A FIFO would block the loader for ever; a folder is no library either.
TEST_F(LoadAITest, AnythingButARegularFileIsRefused) {
    const ScratchFolder folder;
    ASSERT_EQ(mkfifo((folder.Path() / "pipe.so").c_str(), 0600), 0);
    std::filesystem::create_directory(folder.Path() / "folder.so");
    for (const std::string file : {"pipe.so", "folder.so"}) {
        sink.Messages.clear();
        EXPECT_FALSE(LoadFrom(folder.Path(), file));
        ASSERT_EQ(sink.Messages.size(), 1U);
        ExpectLoaderMessage(sink.Messages[0], "an error occured while loading " + file);
        EXPECT_NE(sink.Messages[0].find("not a regular file"), std::string::npos)
            << sink.Messages[0];
    }
}

// Only "/" separates folders here: a backslash is part of the file name.
TEST_F(LoadAITest, DefaultNameKeepsABackslash) {
    const ScratchFolder folder;
    folder.Write("we\\ird.so", "c_no_info");
    ASSERT_TRUE(LoadFrom(folder.Path(), "we\\ird.so"));
    EXPECT_EQ(SlotName(slot), "we\\ird.so");
}

// The loader maps a private copy, gone from the disk once loaded, so the file
// may be overwritten in place while its library is loaded.
TEST_F(LoadAITest, FileOverwrittenWhileLoadedLoadsAnewAfterAnUnload) {
    const ScratchFolder folder;
    folder.Write("mine.so", "c_no_info");
    ASSERT_TRUE(LoadFrom(folder.Path(), "mine.so"));
    folder.Write("mine.so", "c_probe");
    TAISlot second;
    ASSERT_EQ(LoadAI(second, folder.Path(), "mine.so").Outcome, LoadOutcome::Loaded);
    EXPECT_EQ(second.Module, slot.Module) << "the same path gives the same library while loaded";
    UnloadAI(second);
    UnloadAI(slot);
    EXPECT_FALSE(IsLibraryLoaded(folder.Path() / "mine.so"));
    ASSERT_TRUE(LoadFrom(folder.Path(), "mine.so"));
    EXPECT_EQ(SlotName(slot), kCProbeName);
    EXPECT_EQ(LoadedPathOf("mine.so").parent_path().parent_path(),
              std::filesystem::temp_directory_path());
    EXPECT_FALSE(std::filesystem::exists(LoadedPathOf("mine.so").parent_path()));
}
#endif

struct InfoFaultCase {
    const char *Colony;
    const char *Described;
};

// An AIInfo that fails an assert or never returns: a fault of the Load, with
// the library kept in its slot.
TEST_F(LoadAITest, AIInfoThatAbortsOrHangsIsAFault) {
    const ScopedCallTimeLimit limit{kShortCallTimeLimitMs};
    const InfoFaultCase cases[] = {
        {"fault_info_abort", "failed in AIInfo with signal SIGABRT"},
        {"fault_info_hang", "failed in AIInfo with no return within the time limit of 300 ms"},
    };
    for (const InfoFaultCase &fault : cases) {
        const LoadResult result = LoadAI(slot, ColonyFolder(), TestColonyFile(fault.Colony));
        EXPECT_EQ(result.Outcome, LoadOutcome::Faulted) << fault.Colony;
        EXPECT_NE(result.Message.find(fault.Described), std::string::npos) << result.Message;
        EXPECT_NE(slot.Module, nullptr);
        EXPECT_EQ(SlotName(slot), "Former");
        UnloadAI(slot);
    }
}

class LoadSlotsTest : public testing::Test {
  protected:
    ~LoadSlotsTest() override {
        for (TAISlot &slot : slots) {
            UnloadAI(slot);
        }
    }

    void Load(const std::vector<std::string> &names) {
        LoadSlots(slots, ColonyFolder(), names, sink);
    }

    TAISlots slots{};
    RecordingSink sink;
};

TEST_F(LoadSlotsTest, TheKthFileIsTriedInSlotK) {
    Load({TestColonyFile("c_probe"), "missing.so", TestColonyFile("cpp_probe")});
    EXPECT_TRUE(slots[0].IsLoaded());
    EXPECT_EQ(SlotName(slots[0]), kCProbeName);
    EXPECT_FALSE(slots[1].IsLoaded());
    EXPECT_EQ(slots[1].Entry, nullptr);
    EXPECT_TRUE(slots[2].IsLoaded());
    EXPECT_EQ(SlotName(slots[2]), kCppProbeName);
    for (int k = 3; k < kSlotCount; ++k) {
        EXPECT_FALSE(slots[k].IsLoaded()) << k;
    }
    ASSERT_EQ(sink.Messages.size(), 1U);
    ExpectLoaderMessage(sink.Messages[0], "an error occured while loading missing.so");
}

TEST_F(LoadSlotsTest, OnlyTheFirstTwelveFilesAreTried) {
    std::vector<std::string> names;
    for (int i = 0; i < 14; ++i) {
        names.push_back("missing_" + std::to_string(i) + ".so");
    }
    Load(names);
    ASSERT_EQ(sink.Messages.size(), 12U);
    for (int i = 0; i < 12; ++i) {
        ExpectLoaderMessage(sink.Messages[i],
                            "an error occured while loading missing_" + std::to_string(i) + ".so");
    }
}

TEST_F(LoadSlotsTest, TwelveGoodFilesFillEverySlotAndTheRestAreIgnored) {
    std::vector<std::string> names(12, TestColonyFile("c_probe"));
    names.push_back("missing.so");
    names.push_back("missing.so");
    Load(names);
    for (const TAISlot &slot : slots) {
        EXPECT_TRUE(slot.IsLoaded());
        EXPECT_EQ(SlotName(slot), kCProbeName);
    }
    EXPECT_TRUE(sink.Messages.empty());
}

TEST_F(LoadSlotsTest, NoSelectionEmptiesEverySlot) {
    Load({TestColonyFile("c_probe"), TestColonyFile("cpp_probe")});
    Load({});
    for (const TAISlot &slot : slots) {
        EXPECT_FALSE(slot.IsLoaded());
        EXPECT_EQ(slot.Entry, nullptr);
    }
    EXPECT_FALSE(IsLibraryLoaded(ColonyFolder() / TestColonyFile("c_probe")));
}

TEST_F(LoadSlotsTest, SlotLeftEmptyByALaterLoadKeepsItsOldName) {
    Load({TestColonyFile("c_probe"), TestColonyFile("cpp_probe"), TestColonyFile("c_no_info")});
    Load({TestColonyFile("c_probe"), "missing.so"});
    EXPECT_FALSE(slots[1].IsLoaded());
    EXPECT_EQ(SlotName(slots[1]), kCppProbeName);
    EXPECT_FALSE(slots[2].IsLoaded());
    EXPECT_EQ(SlotName(slots[2]), TestColonyFile("c_no_info"));
}

TEST_F(LoadSlotsTest, LoadingTwiceReloadsTheSameSlots) {
    const std::vector<std::string> names = {TestColonyFile("cpp_probe"), TestColonyFile("c_probe")};
    Load(names);
    Load(names);
    EXPECT_EQ(SlotName(slots[0]), kCppProbeName);
    EXPECT_EQ(SlotName(slots[1]), kCProbeName);
    EXPECT_NE(slots[0].Entry, nullptr);
    EXPECT_NE(slots[1].Entry, nullptr);
    EXPECT_TRUE(sink.Messages.empty());
}

TEST_F(LoadSlotsTest, FaultInAIInfoStopsTheWalkAndKeepsTheSlot) {
    Load({TestColonyFile("c_probe"), TestColonyFile("cpp_probe"), TestColonyFile("c_probe")});
    const std::string faulty = TestColonyFile("fault_info");
    const LoadResult result =
        LoadSlots(slots, ColonyFolder(),
                  {TestColonyFile("c_probe"), faulty, TestColonyFile("cpp_probe")}, sink);
    ASSERT_EQ(result.Outcome, LoadOutcome::Faulted);
    EXPECT_NE(result.Message.find(faulty), std::string::npos) << result.Message;
    EXPECT_NE(result.Message.find("AIInfo"), std::string::npos) << result.Message;
    EXPECT_NE(result.Message.find("SIGSEGV"), std::string::npos) << result.Message;
    EXPECT_TRUE(slots[0].IsLoaded());
    // The faulting library stays in its slot with its ExecAI; the record
    // it half wrote is dropped.
    EXPECT_TRUE(slots[1].IsLoaded());
    EXPECT_NE(slots[1].Entry, nullptr);
    EXPECT_EQ(SlotName(slots[1]), kCppProbeName);
    // The walk stopped: slot 2 was emptied and not loaded again.
    EXPECT_FALSE(slots[2].IsLoaded());
    EXPECT_EQ(SlotName(slots[2]), kCProbeName);
    EXPECT_TRUE(sink.Messages.empty());
}

} // namespace
} // namespace formicor::test
