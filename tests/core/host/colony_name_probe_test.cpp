// Reading a plug-in's colony name on its own, as the plug-in list does.
#include "core/host/colony_name_probe.h"
#include "probe_arena.h"
#include "support/test_colonies.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace formicor::test {
namespace {

// One probe to run: the folder and file to read, whether a name is expected, and the start of the
// text that must come back.
struct ProbeCase {
    const char *Name;
    std::filesystem::path Folder;
    std::string File;
    bool Named;
    std::string TextStart;
};

TEST(ColonyNameProbeTest, NamesOrTellsWhyNot) {
    const std::filesystem::path colonies = ColonyFolder();
    // mkdtemp replaces the trailing XXXXXX in place, so pattern then holds the path of the folder
    // it made.
    char pattern[] = "/tmp/formicor-probe-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path scratch = pattern;
    {
        // The inner block closes the stream, so the text is on disk before any probe opens the
        // file.
        std::ofstream broken(scratch / "not_a_library.so");
        broken << "not a library";
    }
    const ProbeCase cases[] = {
        {"reported name", colonies, TestColonyFile("idle"), true, "Idle"},
        {"default name without AIInfo", colonies, TestColonyFile("c_no_info"), true,
         TestColonyFile("c_no_info")},
        {"fault inside AIInfo", colonies, TestColonyFile("fault_info"), false,
         "The plug-in " + TestColonyFile("fault_info") + " failed in AIInfo with "},
        {"no ExecAI", colonies, TestColonyFile("c_no_exec"), false,
         "Couldnt find ExecAI in target DLL"},
        {"not a library", scratch, "not_a_library.so", false,
         "an error occured while loading not_a_library.so"},
        {"missing file", scratch, "missing.so", false, "an error occured while loading missing.so"},
    };
    for (const ProbeCase &probeCase : cases) {
        SCOPED_TRACE(probeCase.Name);
        const ColonyNameProbe probe = ProbeColonyName(probeCase.Folder, probeCase.File);
        EXPECT_EQ(probe.Named, probeCase.Named);
        // Failure texts are compared by their start only, since the loader's own words may follow;
        // the whole text is printed when they differ.
        EXPECT_EQ(probe.Text.substr(0, probeCase.TextStart.size()), probeCase.TextStart)
            << probe.Text;
        // A name must match in full, with nothing after it.
        if (probeCase.Named) {
            EXPECT_EQ(probe.Text, probeCase.TextStart);
        }
    }
    std::filesystem::remove_all(scratch);
}

} // namespace
} // namespace formicor::test
