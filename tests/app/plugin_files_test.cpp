/*
 * Checks which names the plug-in listing keeps from a folder and in what order, and that a missing
 * folder lists nothing.
 */
#include "window_test_support.h"

#include "app/plugin_files.h"

#include <filesystem>

namespace formicor::test {
namespace {

TEST(PluginFilesTest, ListsLibrariesSortedByNameIgnoringCase) {
    PluginFolder folder;
    for (const char *name : {"zeta.so", "Beta.so", "alpha.so", "beta.so", "readme.txt", "so",
                             "archive.so.1", "alpha.SO"}) {
        folder.AddFile(name, "x");
    }
    std::filesystem::create_directory(folder.Path() / "folder.so");
    // "Beta.so" comes before "beta.so" in byte order, while "alpha.SO", "archive.so.1", "so",
    // "readme.txt" and the directory are all left out.
    const std::vector<std::string> expected = {"alpha.so", "Beta.so", "beta.so", "zeta.so"};
    EXPECT_EQ(ListPluginFiles(folder.Path()), expected);
}

TEST(PluginFilesTest, AMissingFolderGivesAnEmptyList) {
    EXPECT_TRUE(ListPluginFiles("/nonexistent/formicor/plugins").empty());
}

} // namespace
} // namespace formicor::test
