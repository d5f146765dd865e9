/*
 * Turns the arguments after the program name into RunOptions, or into the first error found.
 * ParseRunOptions hands them to a Parser, whose Run walks them once. Words that do not start with
 * '-', and every word after "--", become plug-in files. Each option is matched by its name, and
 * its value is taken either after '=' or from the next argument, then read by one of the Parse
 * helpers. Each helper returns an empty string on success and a message naming the option
 * otherwise. Parsing stops at the first such message, and only a clean pass goes on to
 * CheckReplayOptions, which judges how the options combine.
 */
#include "run_options.h"

#include <cctype>
#include <charconv>
#include <limits>
#include <string_view>

namespace formicor::cli {

namespace {

// Succeeds only when from_chars reads the whole text without error, so "12x", " 5", "+5" and
// values out of Number's range all fail, as does empty text. A minus sign is refused for unsigned
// Number.
template <typename Number> bool ParseNumber(std::string_view text, Number &value) {
    const char *end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, value);
    return !text.empty() && failure == std::errc() && stop == end;
}

// A whole number in minimum..int32 maximum.
std::string ParseCount(const std::string &option, std::string_view text, int32_t minimum,
                       int32_t &value) {
    // Read as int64 so a value such as "3000000000" is compared against the int32 maximum rather
    // than failing to fit. Either way the message is the same; for --frames with "0" it reads
    // "--frames needs a whole number from 1 to 2147483647, not '0'".
    int64_t number = 0;
    if (!ParseNumber(text, number) || number < minimum ||
        number > std::numeric_limits<int32_t>::max()) {
        return option + " needs a whole number from " + std::to_string(minimum) + " to " +
               std::to_string(std::numeric_limits<int32_t>::max()) + ", not '" + std::string(text) +
               "'";
    }
    // The range check above keeps this cast lossless.
    value = static_cast<int32_t>(number);
    return {};
}

// Any uint64 is accepted, 0 included; setting the optional is what tells a given seed from none.
std::string ParseSeed(std::string_view text, std::optional<uint64_t> &seed) {
    uint64_t number = 0;
    if (!ParseNumber(text, number)) {
        return "--seed needs a whole number from 0 to " +
               std::to_string(std::numeric_limits<uint64_t>::max()) + ", not '" +
               std::string(text) + "'";
    }
    seed = number;
    return {};
}

// Only an empty name is refused, as with "--record=". A value taken from the next argument is used
// as it stands, so "--record --log" names a file "--log".
std::string ParseFile(const std::string &option, std::string_view text,
                      std::optional<std::string> &file) {
    if (text.empty()) {
        return option + " needs a file name";
    }
    file = std::string(text);
    return {};
}

// Lower-cased first, so upper-case hex is accepted and stored in lower case, while the message
// quotes the text as typed. Digests are appended in command-line order; the k-th is paired with
// the k-th plug-in file.
std::string ParseDigest(std::string_view text, std::vector<std::string> &digests) {
    std::string digest(text);
    for (char &c : digest) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (digest.size() != 64 || digest.find_first_not_of("0123456789abcdef") != std::string::npos) {
        return "--sha256 needs 64 hexadecimal digits, not '" + std::string(text) + "'";
    }
    digests.push_back(digest);
    return {};
}

// Options that do not go together.
std::string CheckReplayOptions(const RunOptions &options) {
    // A replay runs no plug-in, so every option that loads, runs, seeds or records is refused
    // beside it. The *Given flags exist because frames and the time limits start at defaults, and
    // a typed value equal to a default could not otherwise be told apart.
    if (options.replay) {
        if (!options.plugins.empty() || options.record || options.from || options.at ||
            options.seed || options.framesGiven || options.callTimeoutGiven ||
            options.loadTimeoutGiven || options.stopOnFault || options.disqualifyOnFault ||
            options.strict || options.noGuard || !options.sha256.empty() ||
            options.stopWhenDecided || options.noSandbox || options.requireSandbox ||
            options.memoryLimitGiven) {
            return "--replay takes only --log, --json and --every beside its file";
        }
        if (options.html && (options.log || options.json || options.every > 0)) {
            return "--html writes a page instead of the printed output; leave out --log, "
                   "--json and --every";
        }
    } else if (options.html && !options.record) {
        return "--html needs --replay FILE or --record FILE";
    } else if (options.from.has_value() != options.at.has_value()) {
        return "--from and --at go together";
    } else if (options.from && options.seed) {
        return "--from continues the recorded contest, whose seed is fixed; leave out --seed";
    } else if (options.sha256.size() > options.plugins.size()) {
        return "more --sha256 digests than plug-in files";
    } else if (options.stopOnFault && options.disqualifyOnFault) {
        return "--stop-on-fault and --disqualify-on-fault do not go together";
    } else if (options.requireSandbox && (options.noSandbox || options.noGuard)) {
        return std::string("--require-sandbox does not go with ") +
               (options.noSandbox ? "--no-sandbox" : "--no-guard, which runs no match process");
    }
    return {};
}

class Parser {
  public:
    explicit Parser(const std::vector<std::string> &arguments) : arguments_(arguments) {}

    ParsedOptions Run() {
        bool optionsEnded = false;
        // next_ is a member because Value may advance it to consume an option's value; the loop
        // also stops as soon as any error is set.
        for (next_ = 0; next_ < arguments_.size() && result_.error.empty();) {
            const std::string &argument = arguments_[next_++];
            // An empty argument counts as a plug-in file, while "-" alone goes to Option and is
            // reported as unknown.
            if (optionsEnded || argument.empty() || argument[0] != '-') {
                result_.options.plugins.push_back(argument);
            } else if (argument == "--") {
                optionsEnded = true;
            } else {
                Option(argument);
            }
        }
        if (result_.error.empty()) {
            result_.error = CheckReplayOptions(result_.options);
        }
        return result_;
    }

  private:
    void Option(const std::string &argument) {
        // Split at the first '=', so "--record=a=b" names the file "a=b".
        const size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        std::optional<std::string> attached;
        if (equals != std::string::npos) {
            attached = argument.substr(equals + 1);
        }
        RunOptions &options = result_.options;
        if (name == "--log" || name == "--json" || name == "--help" || name == "-h" ||
            name == "--stop-on-fault" || name == "--strict" || name == "--no-guard" ||
            name == "--no-sandbox" || name == "--require-sandbox" ||
            name == "--disqualify-on-fault" || name == "--stop-when-decided") {
            if (attached) {
                result_.error = name + " takes no value";
            }
            // Each flag is ORed in, so repeating a flag changes nothing, and only the flag whose
            // name matched is set.
            options.log = options.log || name == "--log";
            options.json = options.json || name == "--json";
            options.help = options.help || name == "--help" || name == "-h";
            options.stopOnFault = options.stopOnFault || name == "--stop-on-fault";
            options.disqualifyOnFault =
                options.disqualifyOnFault || name == "--disqualify-on-fault";
            options.stopWhenDecided = options.stopWhenDecided || name == "--stop-when-decided";
            options.strict = options.strict || name == "--strict";
            options.noGuard = options.noGuard || name == "--no-guard";
            options.noSandbox = options.noSandbox || name == "--no-sandbox";
            options.requireSandbox = options.requireSandbox || name == "--require-sandbox";
        } else if (name == "--call-timeout") {
            // The Given flag is set before the value is read; a bad value ends the parse anyway.
            options.callTimeoutGiven = true;
            Value(name, attached, [&](std::string_view text) {
                return ParseCount(name, text, 0, options.callTimeout);
            });
        } else if (name == "--load-timeout") {
            options.loadTimeoutGiven = true;
            Value(name, attached, [&](std::string_view text) {
                return ParseCount(name, text, 0, options.loadTimeout);
            });
        } else if (name == "--memory-limit") {
            options.memoryLimitGiven = true;
            Value(name, attached, [&](std::string_view text) {
                return ParseCount(name, text, 0, options.memoryLimitMb);
            });
        } else if (name == "--frames") {
            options.framesGiven = true;
            Value(name, attached,
                  [&](std::string_view text) { return ParseCount(name, text, 1, options.frames); });
        } else if (name == "--record" || name == "--replay" || name == "--from" ||
                   name == "--html") {
            // Picks the optional this option fills; giving the same option twice keeps the later
            // file.
            std::optional<std::string> &file = name == "--record"   ? options.record
                                               : name == "--replay" ? options.replay
                                               : name == "--html"   ? options.html
                                                                    : options.from;
            Value(name, attached,
                  [&](std::string_view text) { return ParseFile(name, text, file); });
        } else if (name == "--at") {
            // --at is read into a local because its field is optional; frame 0 is allowed here.
            Value(name, attached, [&](std::string_view text) {
                int32_t frame = 0;
                std::string error = ParseCount(name, text, 0, frame);
                options.at = frame;
                return error;
            });
        } else if (name == "--every") {
            Value(name, attached,
                  [&](std::string_view text) { return ParseCount(name, text, 1, options.every); });
        } else if (name == "--sha256") {
            Value(name, attached,
                  [&](std::string_view text) { return ParseDigest(text, options.sha256); });
        } else if (name == "--seed") {
            Value(name, attached,
                  [&](std::string_view text) { return ParseSeed(text, options.seed); });
        } else {
            // Any other word starting with '-' lands here; a plug-in file whose name begins with
            // '-' has to come after "--".
            result_.error = "unknown option '" + argument + "'";
        }
    }

    // The option's value: attached with '=', or else the next argument.
    template <typename Read>
    void Value(const std::string &name, const std::optional<std::string> &attached, Read read) {
        // An attached value is used even when empty, so "--seed=" fails as an empty number.
        if (attached) {
            result_.error = read(*attached);
        } else if (next_ < arguments_.size()) {
            result_.error = read(arguments_[next_++]);
        } else {
            result_.error = name + " needs a value";
        }
    }

    // Held by reference; the Parser lives only within ParseRunOptions, inside the caller's
    // vector's lifetime.
    const std::vector<std::string> &arguments_;
    size_t next_ = 0;
    ParsedOptions result_;
};

} // namespace

ParsedOptions ParseRunOptions(const std::vector<std::string> &arguments) {
    return Parser(arguments).Run();
}

} // namespace formicor::cli
