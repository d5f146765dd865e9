/*
 * Gives the Windows tests folder paths derived from the running program, system error text with a
 * subject filled in, and a fixture arena. OneColonyArena loads a test colony into slot 0, throws
 * if that fails, then generates the arena; Ant then finds team 0's ant on its home.
 */
#include "windows_test_support.h"

#include "core/world/arena_generation.h"
#include "core/world/teams.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace formicor::test {

std::filesystem::path ExecutableFolder() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // GetModuleFileNameA's length excludes the terminator, so the string holds exactly the path.
    return std::filesystem::path(std::string(path, length)).parent_path();
}

std::filesystem::path TestColonyFolder() {
    return ExecutableFolder() / FORMICOR_TEST_COLONY_FOLDER_FROM_TESTS;
}

std::filesystem::path SampleColonyFolder() {
    return ExecutableFolder() / FORMICOR_SAMPLE_COLONY_FOLDER_FROM_TESTS;
}

std::string SystemText(DWORD code, const std::string &subject) {
    char *buffer = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char *>(&buffer), 0, nullptr);
    std::string text = length != 0 ? std::string(buffer, length) : std::string();
    // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate buffer, which must be released with
    // LocalFree.
    LocalFree(buffer);
    for (size_t at = text.find("%1"); at != std::string::npos;
         at = text.find("%1", at + subject.size())) {
        text.replace(at, 2, subject);
    }
    return text;
}

OneColonyArena::OneColonyArena(const std::string &colony, uint64_t seed) : match(seed) {
    const LoadResult result = LoadAI(match.Slots[0], TestColonyFolder(), TestColonyFile(colony));
    if (result.Outcome != LoadOutcome::Loaded) {
        throw std::runtime_error(colony + " did not load: " + result.Message);
    }
    GenerateNew(arena);
}

TAnt &OneColonyArena::Ant() {
    TAnt *ant = arena.AntOn(TeamHomes[0]);
    if (ant == nullptr) {
        throw std::runtime_error("no ant on the home of team 0");
    }
    return *ant;
}

} // namespace formicor::test
