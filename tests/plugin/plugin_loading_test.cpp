/*
 * Checks LoadAI, UnloadAI and LoadSlots against the test colony libraries in ColonyFolder. A
 * failed LoadAI leaves the slot unloaded with its former name and sends the sink one message: a
 * fixed lead, two line breaks, then the loader's own text. LoadSlots tries the k-th name in slot k
 * for the first twelve names and empties the slots it gets no name for. A fault inside AIInfo
 * stops the walk with a PluginFault and puts nothing in the sink. Both fixtures unload their slots
 * in their destructors, so no library stays loaded into the next test.
 */
#include "ai_slots.h"
#include "plugin_fault.h"
#include "probe_arena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>

namespace formicor::test {
namespace {

// The first byte is the length and the characters follow. Exactly that many bytes are copied, so
// any fill bytes past the length are never read.
std::string ShortString(const TShortString field) {
    return std::string(reinterpret_cast<const char *>(field + 1), field[0]);
}

bool AllZero(const uint8_t *bytes, size_t count) {
    return std::all_of(bytes, bytes + count, [](uint8_t b) { return b == 0; });
}

// A message made of lead, two line breaks and the loader's own text.
void ExpectLoaderMessage(const std::string &message, const std::string &lead) {
    // The ASSERT stops the check, with the message printed, before a message shorter than the head
    // is compared.
    const std::string head = lead + "\n\n";
    ASSERT_GE(message.size(), head.size()) << message;
    EXPECT_EQ(message.substr(0, head.size()), head);
    EXPECT_GT(message.size(), head.size()) << "the loader's text is missing";
}

class LoadAITest : public testing::Test {
  protected:
    // The 0xAA fill shows afterwards which bytes a load wrote, and "Former" shows that a failed
    // load left the record alone.
    LoadAITest() {
        // A record of a former plug-in, to see what loading leaves alone.
        std::memset(&slot.Info, 0xAA, sizeof slot.Info);
        SetShortString(slot.Info.Name, "Former");
    }
    // UnloadAI is also called on slots that never loaded. The second call at the end of
    // UnloadReleasesTheLibraryAndKeepsTheName shows that this leaves the name as it is.
    ~LoadAITest() override { UnloadAI(slot); }

    bool Load(const std::string &name) { return LoadAI(slot, ColonyFolder(), name, sink); }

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
    // Nothing of the record is written on failure, so the fixture's "Former" still names the slot.
    EXPECT_EQ(SlotName(slot), "Former");
    ASSERT_EQ(sink.Messages.size(), 1U);
    ExpectLoaderMessage(sink.Messages[0], "an error occured while loading missing.so");
}

TEST_F(LoadAITest, FileThatIsNotALibraryIsReported) {
    // The random number keeps separate runs from sharing the folder. The file gets a colony-style
    // name through TestColonyFile, so only its contents differ from a real colony.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("formicor-not-a-library-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
    const std::string file = TestColonyFile("not_a_library");
    std::ofstream(folder / file) << "This is a text file, not a library.\n";

    EXPECT_FALSE(LoadAI(slot, folder, file, sink));
    // The folder is removed before the checks, so a failing ASSERT below cannot leave it behind.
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
    // A library found without ExecAI is released again, not left mapped in the process.
    EXPECT_FALSE(IsLibraryLoaded(ColonyFolder() / file));
}

TEST_F(LoadAITest, UnloadReleasesTheLibraryAndKeepsTheName) {
    const std::string file = TestColonyFile("c_no_info");
    ASSERT_TRUE(Load(file));
    // c_no_info is used because its slot name is its file name, which makes the kept name easy to
    // check after unloading.
    EXPECT_TRUE(IsLibraryLoaded(ColonyFolder() / file));
    UnloadAI(slot);
    EXPECT_FALSE(slot.IsLoaded());
    EXPECT_EQ(slot.Entry, nullptr);
    EXPECT_EQ(SlotName(slot), file);
    EXPECT_FALSE(IsLibraryLoaded(ColonyFolder() / file));
    UnloadAI(slot);
    EXPECT_EQ(SlotName(slot), file);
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
    // The slots past the list stay empty. Only the missing file in slot 1 produces a message.
    for (int k = 3; k < kSlotCount; ++k) {
        EXPECT_FALSE(slots[k].IsLoaded()) << k;
    }
    ASSERT_EQ(sink.Messages.size(), 1U);
    ExpectLoaderMessage(sink.Messages[0], "an error occured while loading missing.so");
}

TEST_F(LoadSlotsTest, OnlyTheFirstTwelveFilesAreTried) {
    std::vector<std::string> names;
    // Fourteen names, yet only twelve messages: names 12 and 13 are never tried.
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
    // Twelve good files and then two missing ones: the empty sink shows that the thirteenth and
    // fourteenth names were never opened.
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
    // An empty list unloads every slot and releases the library, which was loaded in slot 0.
    Load({});
    for (const TAISlot &slot : slots) {
        EXPECT_FALSE(slot.IsLoaded());
        EXPECT_EQ(slot.Entry, nullptr);
    }
    EXPECT_FALSE(IsLibraryLoaded(ColonyFolder() / TestColonyFile("c_probe")));
}

TEST_F(LoadSlotsTest, SlotLeftEmptyByALaterLoadKeepsItsOldName) {
    Load({TestColonyFile("c_probe"), TestColonyFile("cpp_probe"), TestColonyFile("c_no_info")});
    // Slot 1 fails this time and slot 2 gets no name. Both are emptied yet keep the names from the
    // first load.
    Load({TestColonyFile("c_probe"), "missing.so"});
    EXPECT_FALSE(slots[1].IsLoaded());
    EXPECT_EQ(SlotName(slots[1]), kCppProbeName);
    EXPECT_FALSE(slots[2].IsLoaded());
    EXPECT_EQ(SlotName(slots[2]), TestColonyFile("c_no_info"));
}

TEST_F(LoadSlotsTest, LoadingTwiceReloadsTheSameSlots) {
    const std::vector<std::string> names = {TestColonyFile("cpp_probe"), TestColonyFile("c_probe")};
    Load(names);
    // Reloading the same list into occupied slots succeeds with no messages, and each slot ends
    // with its entry and name.
    Load(names);
    EXPECT_EQ(SlotName(slots[0]), kCppProbeName);
    EXPECT_EQ(SlotName(slots[1]), kCProbeName);
    EXPECT_NE(slots[0].Entry, nullptr);
    EXPECT_NE(slots[1].Entry, nullptr);
    EXPECT_TRUE(sink.Messages.empty());
}

TEST_F(LoadSlotsTest, FaultInAIInfoStopsTheWalkAndKeepsTheSlot) {
    // The first load leaves cpp_probe's name in slot 1 and c_probe's in slot 2, so the checks
    // below can tell which names survived the faulting walk.
    Load({TestColonyFile("c_probe"), TestColonyFile("cpp_probe"), TestColonyFile("c_probe")});
    const std::string faulty = TestColonyFile("fault_info");
    try {
        Load({TestColonyFile("c_probe"), faulty, TestColonyFile("cpp_probe")});
        FAIL() << "no PluginFault";
    } catch (const PluginFault &fault) {
        const std::string message = fault.what();
        EXPECT_NE(message.find(faulty), std::string::npos) << message;
        EXPECT_NE(message.find("AIInfo"), std::string::npos) << message;
        EXPECT_NE(message.find("SIGSEGV"), std::string::npos) << message;
    }
    EXPECT_TRUE(slots[0].IsLoaded());
    // The faulting library stays in its slot with its ExecAI; the record
    // it half wrote is dropped.
    EXPECT_TRUE(slots[1].IsLoaded());
    EXPECT_NE(slots[1].Entry, nullptr);
    EXPECT_EQ(SlotName(slots[1]), kCppProbeName);
    // The walk stopped: slot 2 was emptied and not loaded again.
    EXPECT_FALSE(slots[2].IsLoaded());
    // The slot keeps the name from the first load because emptying never clears it.
    EXPECT_EQ(SlotName(slots[2]), kCProbeName);
    EXPECT_TRUE(sink.Messages.empty());
}

} // namespace
} // namespace formicor::test
