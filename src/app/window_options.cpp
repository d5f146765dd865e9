/*
 * Parses the window's command line into WindowOptions and holds the usage text. Arguments are read
 * left to right and parsing stops at the first error. Anything not starting with '-', and
 * everything after "--", is a plug-in path. Checks that need the whole line run after the loop and
 * only when no error is set yet: a replay against a seed or plug-ins, and the two sandbox flags
 * together.
 */
#include "window_options.h"

#include <charconv>
#include <limits>
#include <string_view>

namespace formicor {

const char *const kWindowUsage =
    "Usage: formicor [--seed S] [--no-sandbox | --require-sandbox] [PLUGIN...]\n"
    "       formicor --replay FILE\n"
    "Opens the arena window. With plug-in files (paths relative to the working\n"
    "folder) they are loaded into slots 0, 1, 2 ... in the order given and a\n"
    "contest starts at once; with --seed S its arena draws from a source seeded\n"
    "with S (0 to 18446744073709551615), so that it is the contest that\n"
    "formicor-run plays with the same seed and files. With --replay the window\n"
    "shows the contest recorded in FILE, with a timeline below the field, and\n"
    "loads no plug-in. \"--\" ends the options.\n"
    "The colonies run in a match process (formicor-match, beside the window);\n"
    "when it ends or stops answering, a box says where and why, and the next\n"
    "frame, Restart or Load starts a fresh one. On Linux the match runs in a\n"
    "sandbox (see formicor-run --help): --no-sandbox leaves it out, for\n"
    "debugging; --require-sandbox ends the match when a layer of it cannot be\n"
    "set up, instead of playing with the layers there are.\n";

namespace {

// from_chars must consume the whole text. An empty text, a sign, a value past
// 18446744073709551615, or trailing characters all produce the message. On success the function
// sets seed and returns an empty string, which the caller takes as no error.
std::string ParseSeed(std::string_view text, std::optional<uint64_t> &seed) {
    uint64_t number = 0;
    const char *end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, number);
    if (text.empty() || failure != std::errc() || stop != end) {
        return "--seed needs a whole number from 0 to " +
               std::to_string(std::numeric_limits<uint64_t>::max()) + ", not '" +
               std::string(text) + "'";
    }
    seed = number;
    return {};
}

} // namespace

WindowOptions ParseWindowOptions(const std::vector<std::string> &arguments) {
    WindowOptions options;
    bool optionsEnded = false;
    // The loop stops as soon as Error is set, so later arguments are never looked at.
    for (size_t next = 0; next < arguments.size() && options.Error.empty(); ++next) {
        const std::string &argument = arguments[next];
        // An empty argument or a lone "-" counts as a plug-in path, not an option.
        if (optionsEnded || argument.empty() || argument[0] != '-') {
            options.Plugins.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            options.Help = true;
        } else if (argument == "--no-sandbox") {
            options.NoSandbox = true;
        } else if (argument == "--require-sandbox") {
            options.RequireSandbox = true;
        } else if (argument.rfind("--seed=", 0) == 0) {
            // substr(7) skips "--seed=". With nothing after the '=', the text is empty and gives
            // the usual seed error.
            options.Error = ParseSeed(std::string_view(argument).substr(7), options.Seed);
        } else if (argument == "--seed") {
            // A value-taking option as the last argument is an error. Otherwise ++next consumes
            // the following argument as the value, even one that starts with '-'.
            if (next + 1 == arguments.size()) {
                options.Error = "--seed needs a value";
            } else {
                options.Error = ParseSeed(arguments[++next], options.Seed);
            }
        } else if (argument.rfind("--replay=", 0) == 0) {
            // The name may be empty here; the check after the loop reports that case.
            options.Replay = argument.substr(9);
        } else if (argument == "--replay") {
            if (next + 1 == arguments.size()) {
                options.Error = "--replay needs a file name";
            } else {
                options.Replay = arguments[++next];
            }
        } else {
            options.Error = "unknown option '" + argument + "'";
        }
    }
    // A replay allows no seed and no plug-in, so "--replay x a.so" fails here.
    if (options.Error.empty() && options.Replay &&
        (options.Replay->empty() || options.StartsContest())) {
        options.Error = options.Replay->empty() ? "--replay needs a file name"
                                                : "--replay takes no --seed and no plug-in files";
    }
    if (options.Error.empty() && options.NoSandbox && options.RequireSandbox) {
        options.Error = "--require-sandbox does not go with --no-sandbox";
    }
    return options;
}

} // namespace formicor
