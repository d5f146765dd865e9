// The loader of Windows libraries: the system's error codes and texts, the
// messages built from them, and what a slot holds afterwards.
#include "windows_test_support.h"

#include "core/host/ai_slots.h"
#include "core/host/plugin_library.h"

#include <gtest/gtest.h>

#include <fstream>

namespace formicor::test {
namespace {

constexpr const char *kLoadLead = "an error occured while loading ";
constexpr const char *kNoExecLead = "Couldnt find ExecAI in target DLL";

std::string ColonyPath(const std::string &file) {
    return (TestColonyFolder() / file).string();
}

// A file named like a library that holds text.
std::filesystem::path WriteNonLibrary() {
    const std::filesystem::path path = TestColonyFolder() / "not_a_library.dll";
    std::ofstream(path) << "no library in here\n";
    return path;
}

TEST(WindowsLoader, PlatformNamesAndBreaks) {
    EXPECT_STREQ(LibrarySuffix(), ".dll");
    EXPECT_STREQ(MessageLineBreak(), "\r\n");
}

struct OpenFailure {
    const char *label;
    std::string file;
    DWORD code;
};

// The loader leaves the system's code as the last error, and its text is the
// system's text for that code.
TEST(WindowsLoader, OpenFailuresKeepTheSystemsCodeAndText) {
    const std::string nonLibrary = WriteNonLibrary().filename().string();
    const OpenFailure failures[] = {
        {"missing file", "absent.dll", ERROR_MOD_NOT_FOUND},
        {"not a library", nonLibrary, ERROR_BAD_EXE_FORMAT},
        {"start-up refused", "win_init_refused.dll", ERROR_DLL_INIT_FAILED},
    };
    for (const OpenFailure &failure : failures) {
        std::string error = "untouched";
        SetLastError(0);
        EXPECT_EQ(OpenLibrary(ColonyPath(failure.file), error), nullptr) << failure.label;
        EXPECT_EQ(GetLastError(), failure.code) << failure.label;
        EXPECT_EQ(error, SystemText(failure.code, ColonyPath(failure.file))) << failure.label;
    }
}

// A library that needs another the loader cannot find fails with the
// system's "not found", and the error names the library it needs; put beside
// the program, that library is found and the load succeeds.
TEST(WindowsLoader, MissingImportIsNamed) {
    const std::string path = ColonyPath("win_needs_partner.dll");
    std::string error;
    SetLastError(0);
    EXPECT_EQ(OpenLibrary(path, error), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    const std::string system = SystemText(ERROR_MOD_NOT_FOUND, path);
    const size_t lineEnd = system.find_last_not_of("\r\n ") + 1;
    EXPECT_EQ(error, system.substr(0, lineEnd) +
                         " The library needs win_partner.dll, which was not found." +
                         system.substr(lineEnd));

    const std::filesystem::path beside = ExecutableFolder() / "win_partner.dll";
    std::filesystem::copy_file(ExecutableFolder() / FORMICOR_PARTNER_LIBRARY_FROM_TESTS, beside,
                               std::filesystem::copy_options::overwrite_existing);
    LibraryHandle library = OpenLibrary(path, error);
    EXPECT_NE(library, nullptr) << error;
    if (library != nullptr) {
        CloseLibrary(library);
    }
    std::filesystem::remove(beside);
}

TEST(WindowsLoader, MissingExportKeepsTheSystemsCode) {
    std::string error;
    LibraryHandle library = OpenLibrary(ColonyPath("win_no_exec.dll"), error);
    ASSERT_NE(library, nullptr) << error;
    SetLastError(0);
    EXPECT_EQ(FindSymbol(library, "ExecAI", error), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    EXPECT_EQ(error, SystemText(ERROR_PROC_NOT_FOUND, "ExecAI"));
    EXPECT_NE(FindSymbol(library, "AIInfo", error), nullptr);
    CloseLibrary(library);
}

struct LoadFailure {
    const char *label;
    std::string file;
    DWORD code;
    std::string message;
};

// Each failure: one message, the lead, CR LF CR LF, the system's text; the
// slot stays empty and keeps the name it had.
TEST(WindowsLoader, FailedLoadsShowOneMessageAndLeaveTheSlotEmpty) {
    const std::string nonLibrary = WriteNonLibrary().filename().string();
    const LoadFailure failures[] = {
        {"missing file", "absent.dll", ERROR_MOD_NOT_FOUND, kLoadLead + std::string("absent.dll")},
        {"not a library", nonLibrary, ERROR_BAD_EXE_FORMAT, kLoadLead + nonLibrary},
        {"start-up refused", "win_init_refused.dll", ERROR_DLL_INIT_FAILED,
         kLoadLead + std::string("win_init_refused.dll")},
        {"no ExecAI", "win_no_exec.dll", ERROR_PROC_NOT_FOUND, kNoExecLead},
    };
    for (const LoadFailure &failure : failures) {
        TAISlot slot;
        SetShortString(slot.Info.Name, "before");
        const LoadResult result = LoadAI(slot, TestColonyFolder(), failure.file);
        EXPECT_EQ(result.Outcome, LoadOutcome::Failed) << failure.label;
        const std::string path =
            std::filesystem::absolute(TestColonyFolder() / failure.file).string();
        EXPECT_EQ(result.Message, failure.message + "\r\n\r\n" + SystemText(failure.code, path))
            << failure.label;
        EXPECT_EQ(slot.Module, nullptr) << failure.label;
        EXPECT_EQ(slot.Entry, nullptr) << failure.label;
        EXPECT_EQ(SlotName(slot), "before") << failure.label;
    }
}

// A library without ExecAI is released at once.
TEST(WindowsLoader, LibraryWithoutExecAIIsReleased) {
    TAISlot slot;
    ASSERT_EQ(LoadAI(slot, TestColonyFolder(), "win_no_exec.dll").Outcome, LoadOutcome::Failed);
    EXPECT_EQ(GetModuleHandleA(ColonyPath("win_no_exec.dll").c_str()), nullptr);
}

TEST(WindowsLoader, LoadsWithAndWithoutAIInfoAndReleasesOnUnload) {
    struct Case {
        std::string file;
        std::string name;
    };
    const Case cases[] = {{"win_fault.dll", "Windows faults"},
                          {"win_register_probe.dll", "win_register_probe.dll"}};
    for (const Case &loaded : cases) {
        TAISlot slot;
        const LoadResult result = LoadAI(slot, TestColonyFolder(), loaded.file);
        ASSERT_EQ(result.Outcome, LoadOutcome::Loaded) << loaded.file << ": " << result.Message;
        EXPECT_TRUE(result.Message.empty()) << loaded.file;
        EXPECT_EQ(GetModuleHandleA(ColonyPath(loaded.file).c_str()), slot.Module) << loaded.file;
        EXPECT_NE(slot.Entry, nullptr) << loaded.file;
        EXPECT_EQ(SlotName(slot), loaded.name) << loaded.file;
        UnloadAI(slot);
        EXPECT_EQ(GetModuleHandleA(ColonyPath(loaded.file).c_str()), nullptr) << loaded.file;
        EXPECT_EQ(SlotName(slot), loaded.name) << loaded.file;
    }
}

} // namespace
} // namespace formicor::test
