/*
 * Helpers for the tournament tests. Test colonies are found under FORMICOR_TEST_COLONY_DIR, and
 * programs run to their end through one tournament::ChildProcesses. formicor-tournament gets its
 * runner inserted, and whole files are read and written as raw bytes.
 */
#include "tournament_test_support.h"

#include "support/test_colonies.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace formicor::test {

std::string TestColony(const std::string &name) {
    return std::string(FORMICOR_TEST_COLONY_DIR) + "/" + TestColonyFile(name);
}

tournament::ProcessResult RunProgram(const std::vector<std::string> &arguments) {
    tournament::ChildProcesses children(300);
    children.Start(0, arguments);
    return children.WaitOne().second;
}

tournament::ProcessResult RunTournamentTool(const std::vector<std::string> &arguments) {
    std::vector<std::string> words{FORMICOR_TOURNAMENT};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // The runner goes after the subcommand, e.g. {run, --db, x} becomes tool run --runner R --db
    // x; import, report and one-word commands get none.
    if (arguments.size() > 1 && arguments[0] != "import" && arguments[0] != "report") {
        words.insert(words.begin() + 2, {"--runner", FORMICOR_RUNNER});
    }
    return RunProgram(words);
}

std::string ReadText(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteText(const std::string &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace formicor::test
