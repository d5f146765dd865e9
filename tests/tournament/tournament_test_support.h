#pragma once

#include "support/temporary_folder.h"
#include "tournament/child_processes.h"

#include <filesystem>
#include <string>
#include <vector>

namespace formicor::test {

// A test colony's full path, e.g. ".../test-colonies/idle.so".
std::string TestColony(const std::string &name);

// Runs a program to its end (time limit: five minutes) and returns what it did.
tournament::ProcessResult RunProgram(const std::vector<std::string> &arguments);

// formicor-tournament with these arguments; the runner given explicitly.
tournament::ProcessResult RunTournamentTool(const std::vector<std::string> &arguments);

std::string ReadText(const std::string &path);
void WriteText(const std::string &path, const std::string &text);

inline bool Contains(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

} // namespace formicor::test
