/*
 * Lists plug-in library files in a folder with the non-throwing filesystem calls, then sorts the
 * names.
 */
#include "plugin_files.h"

#include "core/host/plugin_library.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace formicor {

namespace {

bool HasLibrarySuffix(const std::string &name) {
    const std::string suffix = LibrarySuffix();
    return name.size() >= suffix.size() &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string AsciiLower(std::string text) {
    for (char &c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

} // namespace

std::vector<std::string> ListPluginFiles(const std::filesystem::path &folder) {
    std::vector<std::string> names;
    std::error_code error;
    // On an unreadable folder, error is set and the loop never runs; an error while advancing ends
    // the listing with the names found so far.
    std::filesystem::directory_iterator entry(folder, error);
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        std::error_code kindError;
        const std::string name = entry->path().filename().string();
        // An entry whose kind cannot be read counts as not a regular file and is skipped.
        if (entry->is_regular_file(kindError) && HasLibrarySuffix(name)) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end(), [](const std::string &left, const std::string &right) {
        // The lowered name is compared first and the original second, so "Ab" comes before "ab",
        // though both lower to the same key.
        return std::pair(AsciiLower(left), left) < std::pair(AsciiLower(right), right);
    });
    return names;
}

} // namespace formicor
