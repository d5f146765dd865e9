#pragma once

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace formicor::test {

// One process as its /proc/PID/stat line gives it.
struct ProcessEntry {
    pid_t Id = 0;
    std::string Name; // the command's name, as stat holds it in parentheses
    char State = 0;   // 'R', 'S', ... 'Z' for a zombie
    long Parent = 0;
    long Group = 0;
};

// The processes of this machine as /proc lists them now.
inline std::vector<ProcessEntry> ProcessTable() {
    std::vector<ProcessEntry> table;
    for (const auto &entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream file(entry.path() / "stat");
        std::string stat;
        std::getline(file, stat);
        const size_t open = stat.find('(');
        const size_t close = stat.rfind(')');
        ProcessEntry process;
        if (open == std::string::npos || close == std::string::npos ||
            std::sscanf(stat.c_str() + close + 1, " %c %ld %ld", &process.State, &process.Parent,
                        &process.Group) != 3) {
            continue; // gone while it was read
        }
        process.Id = static_cast<pid_t>(std::stol(name));
        process.Name = stat.substr(open + 1, close - open - 1);
        table.push_back(std::move(process));
    }
    return table;
}

} // namespace formicor::test
