/*
 * Carries out the tournament tool's commands: run, A/B test, plan, import and report. Each public
 * entry point wraps its work in Guarded, which turns a CommandError, a DatabaseError or an
 * interrupted play into a message on the error stream and an exit status. Running and planning
 * build the same setup first: colonies hashed from their files, matches scheduled, player settings
 * checked and the results database opened. So a plan stores the very lineups and settings that a
 * run or import later looks up. Matches are played through the MatchPlayer, whose callback feeds
 * the live progress line; the results are then summarised, printed and, if asked, written as an
 * HTML report.
 */
#include "commands.h"

#include "ab_evaluation.h"
#include "child_processes.h"
#include "html_report.h"
#include "match_outcome.h"
#include "match_player.h"
#include "match_score.h"
#include "progress_display.h"
#include "replay/sha256.h"
#include "replay/whole_file.h"
#include "runner_command.h"
#include "sandbox_summary.h"
#include "schedule.h"
#include "tournament_summary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace formicor::tournament {

namespace {

// Exit status for work that fails, such as an unreadable file or a failed write; kUsage is for a
// bad command line, as the header's statuses say.
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// Carries the exit status along with the message, so Guarded can return it after printing the
// message.
class CommandError : public std::runtime_error {
  public:
    CommandError(int status, const std::string &message)
        : std::runtime_error(message), status_(status) {}
    int Status() const { return status_; }

  private:
    int status_;
};

// Every message goes to the error stream with the tool's name in front, which keeps results on the
// out stream apart from it.
void Say(const CommandStreams &streams, const std::string &text) {
    std::fprintf(streams.err, "formicor-tournament: %s\n", text.c_str());
}

// A colony is identified by its normalised absolute path together with its content hash, so one
// file reached by two relative paths is the same colony and an edited file is a new one. A failing
// absolute, an unreadable digest or a path that is not a regular file each end the command with
// status 2.
Colony ColonyOfFile(const std::string &file) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(file, error);
    const std::optional<Sha256Digest> digest = Sha256OfFile(file);
    if (error || !digest || !std::filesystem::is_regular_file(file, error)) {
        throw CommandError(kUsage, "cannot read the colony file " + file);
    }
    return {absolute.lexically_normal().string(), HexDigest(*digest)};
}

// Order is kept: a colony's index is its member number in the schedules, and in A/B tests
// positions 0 and 1 are BASE and NEW.
std::vector<Colony> ColoniesOfFiles(const std::vector<std::string> &files) {
    std::vector<Colony> colonies;
    for (const std::string &file : files) {
        colonies.push_back(ColonyOfFile(file));
    }
    return colonies;
}

// An explicit seed list wins over a count; a count of 0 or below falls back to the command's
// default, which is passed to SeedRange.
std::vector<uint64_t> Seeds(const MatchOptions &options, int byDefault) {
    if (!options.seedList.empty()) {
        return options.seedList;
    }
    return SeedRange(options.seeds > 0 ? options.seeds : byDefault);
}

// Checks the match options and turns them into player settings before any match is played, so a
// bad runner path, record folder or report path ends the command at once with status 2 rather than
// after the matches. Paths are made absolute so the stored settings name the same files whatever
// the working directory.
PlayerSettings Player(const MatchOptions &options) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(options.runner, error)) {
        throw CommandError(kUsage, "cannot find the runner " + options.runner +
                                       " (give its path with --runner)");
    }
    PlayerSettings settings;
    settings.runner = std::filesystem::absolute(options.runner).lexically_normal().string();
    settings.match.frames = options.frames;
    // At least one job, so a zero or negative --jobs still plays.
    settings.jobs = std::max(1, options.jobs);
    settings.matchTimeoutSeconds = options.matchTimeoutSeconds;
    settings.match.callTimeoutMs = options.callTimeoutMs;
    settings.match.noSandbox = options.noSandbox;
    settings.match.disqualifyOnFault = !options.noDisqualify;
    settings.retryFailed = options.retryFailed;
    settings.match.stopWhenDecided = options.stopWhenDecided;
    if (!options.recordDir.empty()) {
        std::error_code error;
        // create_directories reports failure only through error; the is_directory check afterwards
        // catches both a failed creation and a path that already exists as a plain file.
        std::filesystem::create_directories(options.recordDir, error);
        if (!std::filesystem::is_directory(options.recordDir, error)) {
            throw CommandError(kUsage, "cannot make the folder " + options.recordDir);
        }
        settings.match.recordDir =
            std::filesystem::absolute(options.recordDir).lexically_normal().string();
    }
    // Found now rather than once every match is played.
    if (!options.report.empty()) {
        if (const std::optional<std::string> refusal = WholeFileRefusal(options.report)) {
            throw CommandError(kUsage, *refusal);
        }
    }
    return settings;
}

// Turns a write failure into a CommandError with status 1, so Guarded reports it instead of a
// runtime_error escaping past it.
void WriteFile(const std::string &path, const std::string &text) {
    try {
        WriteWholeFile(path, text);
    } catch (const std::runtime_error &error) {
        throw CommandError(kFailed, error.what());
    }
}

// Reads the whole file in binary, so the text reaches SplitRuns exactly as stored.
std::string ReadFile(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw CommandError(kFailed, "cannot read " + path);
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Keeps the standings up to date as matches end, for the progress line.
class LiveLeader {
  public:
    // Sums and counts are indexed like the colonies; names_ stays empty until the first counted
    // match, since a colony's display name comes only from match output.
    explicit LiveLeader(const std::vector<Colony> &colonies)
        : colonies_(colonies), placeSums_(colonies.size(), 0.0), matches_(colonies.size(), 0) {}

    // Only finished matches whose outcome has one slot per lineup entry count; failed or planned
    // ones are ignored. A colony is matched by both file and hash, and a colony sitting in several
    // slots gets each of those places added.
    void Add(const MatchRecord &match) {
        if (match.status != MatchStatus::kFinished ||
            match.outcome.slots.size() != match.lineup.size()) {
            return;
        }
        const std::vector<int> places = Places(match.outcome.slots);
        for (size_t slot = 0; slot < match.lineup.size(); ++slot) {
            for (size_t i = 0; i < colonies_.size(); ++i) {
                if (colonies_[i].file == match.lineup[slot].file &&
                    colonies_[i].sha256 == match.lineup[slot].sha256) {
                    placeSums_[i] += places[slot];
                    ++matches_[i];
                    if (names_.size() <= i) {
                        names_.resize(colonies_.size());
                    }
                    names_[i] = match.outcome.slots[slot].name;
                }
            }
        }
    }

    // The leader is the colony with the lowest mean place among those with at least one counted
    // match; a tie keeps the earlier colony, since only a strictly lower mean replaces it.
    // Example: place sum 5 over 3 matches (1.67) beats 4 over 2 (2.00), shown as the name followed
    // by " (mean place 1.67)".
    std::string Text() const {
        int best = -1;
        for (size_t i = 0; i < colonies_.size(); ++i) {
            if (matches_[i] > 0 &&
                (best < 0 || placeSums_[i] / matches_[i] < placeSums_[best] / matches_[best])) {
                best = static_cast<int>(i);
            }
        }
        if (best < 0) {
            return "none yet";
        }
        char text[64];
        std::snprintf(text, sizeof text, " (mean place %.2f)", placeSums_[best] / matches_[best]);
        return names_[best] + text;
    }

  private:
    std::vector<Colony> colonies_;
    std::vector<double> placeSums_;
    std::vector<int> matches_;
    std::vector<std::string> names_;
};

// Rejects fewer than 2 colonies or a group size outside 2 to 12 with status 2, then expands each
// scheduled lineup of member indices into colonies.
std::vector<MatchOrder> TournamentOrders(const RunCommandOptions &options,
                                         const std::vector<Colony> &colonies) {
    if (colonies.size() < 2) {
        throw CommandError(kUsage, "a tournament needs 2 or more colonies");
    }
    if (options.groupSize < 2 || options.groupSize > 12) {
        throw CommandError(kUsage, "--group-size must be from 2 to 12");
    }
    std::vector<MatchOrder> orders;
    // By default 100 seeds, rounded up to whole balanced blocks.
    const int block = SlotBlock(static_cast<int>(colonies.size()), options.groupSize);
    // The default seed count is 100 rounded up to a multiple of the block. Example: a block of 12
    // gives (100 + 11) / 12 * 12 = 108 seeds; a block of 10 gives exactly 100.
    const std::vector<uint64_t> seeds = Seeds(options.match, (100 + block - 1) / block * block);
    const std::string warning =
        SlotBalanceWarning(static_cast<int>(colonies.size()), seeds.size(), options.groupSize);
    // A warning is only printed; the tournament still goes on with these seeds.
    if (!warning.empty()) {
        std::fprintf(stderr, "formicor-tournament: warning: %s\n", warning.c_str());
    }
    for (const MatchSpec &spec :
         TournamentSchedule(static_cast<int>(colonies.size()), seeds, options.groupSize)) {
        MatchOrder order{spec.seed, {}};
        for (const int member : spec.lineup) {
            order.lineup.push_back(colonies[member]);
        }
        orders.push_back(order);
    }
    return orders;
}

// Lists each failed match with its seed and reason, naming the colony file held responsible only
// when the culprit slot is given and lies within the lineup.
void PrintFailures(const std::vector<MatchRecord> &matches, const CommandStreams &streams) {
    for (const MatchRecord &match : matches) {
        if (match.status != MatchStatus::kFailed) {
            continue;
        }
        std::string culprit;
        if (match.outcome.culpritSlot && *match.outcome.culpritSlot >= 0 &&
            *match.outcome.culpritSlot < static_cast<int>(match.lineup.size())) {
            culprit = "; caused by " + match.lineup[*match.outcome.culpritSlot].file;
        }
        std::fprintf(streams.out, "failed: seed %llu: %s%s\n",
                     static_cast<unsigned long long>(match.seed), match.outcome.reason.c_str(),
                     culprit.c_str());
    }
}

// The planned matches that have no result.
std::vector<MatchRecord> Unplayed(const std::vector<MatchRecord> &matches) {
    std::vector<MatchRecord> unplayed;
    std::copy_if(matches.begin(), matches.end(), std::back_inserter(unplayed),
                 [](const MatchRecord &match) { return match.status == MatchStatus::kPlanned; });
    return unplayed;
}

// Each finished match in which a colony faulted.
void PrintFaults(const std::vector<MatchRecord> &matches, const CommandStreams &streams) {
    for (const std::string &line : FaultLines(matches)) {
        std::fprintf(streams.out, "fault: %s\n", line.c_str());
    }
}

// The sandbox line, then each played match that lacked layers.
void PrintSandbox(const std::vector<MatchRecord> &matches, const CommandStreams &streams) {
    // When SandboxLine returns empty, nothing is printed at all, not even the per-match lines.
    const std::string line = SandboxLine(TallySandbox(matches));
    if (line.empty()) {
        return;
    }
    std::fprintf(streams.out, "%s\n", line.c_str());
    for (const MatchRecord &match : matches) {
        const std::string lacked = LayersLacked(match);
        if (!lacked.empty()) {
            std::fprintf(streams.out, "sandbox: seed %llu: %s left out\n",
                         static_cast<unsigned long long>(match.seed), lacked.c_str());
        }
    }
}

// headToHead means exactly two colonies, BASE and NEW, with no opponents. orders and testedSlots
// run in parallel, so entries 2k and 2k+1 belong to seeds[k].
struct AbPlan {
    bool headToHead = true;
    std::vector<uint64_t> seeds;
    std::vector<MatchOrder> orders; // two per seed: BASE's match, then NEW's
    std::vector<int> testedSlots;   // BASE's or NEW's slot in each order
};

// Even-indexed specs are BASE's match and odd ones NEW's, so member k % 2 (0 for BASE, 1 for NEW)
// is the tested colony, and the slot it sits in is kept for FieldScore. With opponents,
// FieldSchedule is given only their count, colonies.size() - 2.
AbPlan PlanAb(const std::vector<Colony> &colonies, std::vector<uint64_t> seeds) {
    AbPlan plan;
    plan.headToHead = colonies.size() == 2;
    plan.seeds = std::move(seeds);
    const std::vector<MatchSpec> specs =
        plan.headToHead ? HeadToHeadSchedule(plan.seeds)
                        : FieldSchedule(static_cast<int>(colonies.size()) - 2, plan.seeds);
    for (size_t k = 0; k < specs.size(); ++k) {
        MatchOrder order{specs[k].seed, {}};
        int tested = 0;
        for (size_t slot = 0; slot < specs[k].lineup.size(); ++slot) {
            const int member = specs[k].lineup[slot];
            order.lineup.push_back(colonies[member]);
            if (member == static_cast<int>(k % 2)) {
                tested = static_cast<int>(slot);
            }
        }
        plan.orders.push_back(order);
        plan.testedSlots.push_back(tested);
    }
    return plan;
}

// The seeds' scores while both matches of each seed are known, in seed order.
std::vector<SeedScore> AbScores(const AbPlan &plan,
                                const std::vector<std::optional<MatchRecord>> &records) {
    // Stops at the first seed with a missing match even if later seeds are complete, so the scores
    // are a prefix in seed order and no seed is counted without its pair. Example: with matches 0,
    // 1 and 3 known there is one score; match 2 arriving makes two.
    std::vector<SeedScore> scores;
    for (size_t seed = 0; seed < plan.seeds.size(); ++seed) {
        // records must hold two entries per seed, as many as plan.orders.
        const auto &first = records[2 * seed];
        const auto &second = records[2 * seed + 1];
        if (!first || !second) {
            break;
        }
        scores.push_back(plan.headToHead ? HeadToHeadScore(*first, *second)
                                         : FieldScore(*first, plan.testedSlots[2 * seed], *second,
                                                      plan.testedSlots[2 * seed + 1]));
    }
    return scores;
}

// The label for output: the name the colony reported in the first stored match that gives one,
// with its file name in brackets, or just the file name when no match names it.
std::string ColonyName(const std::vector<std::optional<MatchRecord>> &records,
                       const Colony &colony) {
    for (const auto &record : records) {
        if (!record) {
            continue;
        }
        for (size_t slot = 0; slot < record->lineup.size() && slot < record->outcome.slots.size();
             ++slot) {
            if (record->lineup[slot].file == colony.file &&
                record->lineup[slot].sha256 == colony.sha256 &&
                !record->outcome.slots[slot].name.empty()) {
                return record->outcome.slots[slot].name + " (" +
                       std::filesystem::path(colony.file).filename().string() + ")";
            }
        }
    }
    return std::filesystem::path(colony.file).filename().string();
}

// Drops the matches not yet known, keeping the order of the rest.
std::vector<MatchRecord> Present(const std::vector<std::optional<MatchRecord>> &records) {
    std::vector<MatchRecord> present;
    for (const auto &record : records) {
        if (record) {
            present.push_back(*record);
        }
    }
    return present;
}

// Only the three listed exception types become statuses; others pass on to the caller. An
// interrupted play exits with 128 plus the signal number, e.g. 130 for SIGINT (signal 2).
template <typename Work> int Guarded(const CommandStreams &streams, Work work) {
    try {
        return work();
    } catch (const CommandError &error) {
        Say(streams, error.what());
        return error.Status();
    } catch (const DatabaseError &error) {
        Say(streams, error.what());
        return kFailed;
    } catch (const PlayInterrupted &stopped) {
        Say(streams, std::string(stopped.what()) +
                         ": every match that ended is stored; the same command again goes on");
        return 128 + stopped.Signal();
    }
}

// The outputs of several runs may follow one another in one file: each
// begins with its seed and plug-ins.
std::vector<std::string> SplitRuns(const std::string &text) {
    // A line starting with {"seed" opens a new run; lines before the first such line form a run of
    // their own, so text without any seed line is one run, and empty text gives none. Each line
    // gets its newline back.
    std::vector<std::string> runs;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("{\"seed\"", 0) == 0 || runs.empty()) {
            runs.emplace_back();
        }
        runs.back() += line + "\n";
    }
    return runs;
}

// What running and planning a tournament both start from: its colonies, the
// matches they play, the results database and the player of the matches.
struct TournamentSetup {
    // Members are built in declaration order, which these initialisers rely on: orders needs
    // colonies, and player needs db and settings. Reordering the fields would use them before they
    // are built.
    explicit TournamentSetup(const RunCommandOptions &options)
        : colonies(ColoniesOfFiles(options.colonies)), orders(TournamentOrders(options, colonies)),
          settings(Player(options.match)), db(options.match.db), player(db, settings) {}

    const std::vector<Colony> colonies;
    const std::vector<MatchOrder> orders;
    const PlayerSettings settings;
    ResultsDb db;
    MatchPlayer player;
};

// What playing and planning an A/B test both start from: its sound
// settings, its colonies (BASE, NEW, the opponents), its matches and the
// test as stored in the results file.
struct AbSetup {
    // The test's definition (BASE, NEW, opponents, match settings, seeds and SPRT settings) is
    // stored as soon as the setup is made, so both running and planning leave it in the results
    // file for import and report to decide again.
    explicit AbSetup(const AbCommandOptions &options)
        : colonies(CheckedAbColonies(options)), plan(PlanAb(colonies, AbSeeds(options))),
          settings(Player(options.match)), db(options.match.db), player(db, settings) {
        AbRecord definition{colonies[0], colonies[1], {}, settings.match, plan.seeds, options.sprt};
        definition.opponents.assign(colonies.begin() + 2, colonies.end());
        db.StoreAb(definition);
    }

    // Validates before any file is hashed: elo0 strictly below elo1, alpha and beta strictly
    // between 0 and 0.5, and at most 11 opponents so the tested colony plus opponents fit 12
    // slots. The negated comparisons also reject NaN.
    static std::vector<Colony> CheckedAbColonies(const AbCommandOptions &options) {
        if (options.maxPairs < 1) {
            throw CommandError(kUsage, "--max-pairs must be 1 or more");
        }
        const SprtSettings &sprt = options.sprt;
        if (!(sprt.elo0 < sprt.elo1)) {
            throw CommandError(kUsage, "--elo0 must be below --elo1: H1 says NEW is stronger "
                                       "than H0 does");
        }
        if (!(sprt.alpha > 0 && sprt.alpha < 0.5) || !(sprt.beta > 0 && sprt.beta < 0.5)) {
            throw CommandError(kUsage, "--alpha and --beta must be above 0 and below 0.5");
        }
        if (options.opponents.size() > 11) {
            throw CommandError(kUsage, "at most 11 opponents: a match holds 12 colonies");
        }
        std::vector<std::string> files{options.base, options.candidate};
        files.insert(files.end(), options.opponents.begin(), options.opponents.end());
        return ColoniesOfFiles(files);
    }

    // The default count is maxPairs, and a longer seed list is cut to maxPairs, so at most
    // maxPairs seeds, two matches each, are planned.
    static std::vector<uint64_t> AbSeeds(const AbCommandOptions &options) {
        std::vector<uint64_t> seeds = Seeds(options.match, options.maxPairs);
        if (seeds.size() > static_cast<size_t>(options.maxPairs)) {
            seeds.resize(static_cast<size_t>(options.maxPairs));
        }
        return seeds;
    }

    const std::vector<Colony> colonies;
    const AbPlan plan;
    const PlayerSettings settings;
    ResultsDb db;
    MatchPlayer player;
};

// Notes each match in the results file, unless it is there already, and
// prints its runner command line.
void PrintPlan(const std::vector<MatchOrder> &orders, const PlayerSettings &settings,
               const MatchPlayer &player, ResultsDb &db, const std::string &dbPath,
               const CommandStreams &streams) {
    for (const MatchOrder &order : orders) {
        // The command stored is the one the player builds for this order; import later matches a
        // run's closing line against it with FindByCommand.
        MatchRecord match;
        match.seed = order.seed;
        match.settings = settings.match;
        match.lineup = order.lineup;
        match.command = ShellLine(player.Command(order));
        // A match already stored, whatever its status, is not stored again, so planning twice
        // neither duplicates matches nor replaces results already imported.
        if (!db.Find(order.seed, settings.match, order.lineup)) {
            db.Store(match);
        }
        std::fprintf(streams.out, "%s\n", match.command.c_str());
    }
    Say(streams, std::to_string(orders.size()) + " matches planned in " + dbPath +
                     "; import their output with: formicor-tournament import --db " + dbPath +
                     " FILE...");
}

// Every A/B test of the results file decided again over the matches it
// holds, each printed after a blank line.
std::vector<AbSection> PrintAbTests(ResultsDb &db, const CommandStreams &streams) {
    std::vector<AbSection> sections;
    for (const AbRecord &test : db.AllAbTests()) {
        std::vector<Colony> colonies{test.base, test.candidate};
        colonies.insert(colonies.end(), test.opponents.begin(), test.opponents.end());
        const AbPlan plan = PlanAb(colonies, test.seeds);
        std::vector<std::optional<MatchRecord>> records;
        for (const MatchOrder &order : plan.orders) {
            std::optional<MatchRecord> match = db.Find(order.seed, test.settings, order.lineup);
            records.push_back(match && match->status != MatchStatus::kPlanned ? match
                                                                              : std::nullopt);
        }
        const AbEvaluation evaluation =
            EvaluateAb(plan.headToHead, AbScores(plan, records), test.sprt);
        sections.push_back(
            {ColonyName(records, test.base), ColonyName(records, test.candidate), evaluation});
        std::fputs(("\n" + AbText(evaluation, sections.back().baseLabel, sections.back().newLabel))
                       .c_str(),
                   streams.out);
    }
    return sections;
}

} // namespace

int RunTournament(const RunCommandOptions &options, const CommandStreams &streams) {
    // Results arrive through the callback by schedule index, so matches keeps schedule order
    // whatever order they end in; fresh tells a newly played match from one already in the
    // database.
    return Guarded(streams, [&] {
        TournamentSetup setup(options);
        const std::vector<Colony> &colonies = setup.colonies;
        const std::vector<MatchOrder> &orders = setup.orders;
        std::vector<MatchRecord> matches(orders.size());
        LiveLeader leader(colonies);
        size_t played = 0;
        {
            // The progress display lives only in this block, so its lifetime ends before the
            // summary lines are written.
            ProgressDisplay progress(streams.err, streams.errIsTerminal, orders.size());
            setup.player.Play(orders, [&](size_t index, const MatchRecord &match, bool fresh) {
                matches[index] = match;
                leader.Add(match);
                played += fresh ? 1 : 0;
                progress.MatchDone(fresh, leader.Text());
            });
        }
        // Example: 108 matches of which 20 were played now prints "108 matches, 20 played now, 88
        // found in" and the database path.
        Say(streams, std::to_string(orders.size()) + " matches, " + std::to_string(played) +
                         " played now, " + std::to_string(orders.size() - played) + " found in " +
                         options.match.db);
        const TournamentSummary summary = Summarise(colonies, matches);
        std::fputs(StandingsText(summary).c_str(), streams.out);
        std::fprintf(streams.out, "%d matches finished, %d failed\n", summary.finished,
                     summary.failed);
        PrintFailures(matches, streams);
        PrintFaults(matches, streams);
        PrintSandbox(matches, streams);
        if (!options.match.report.empty()) {
            WriteFile(options.match.report,
                      HtmlReport({"Formicor tournament", summary, matches, {}}));
        }
        return 0;
    });
}

int RunAbTest(const AbCommandOptions &options, const CommandStreams &streams) {
    // After each match the whole evaluation is redone over the complete seed pairs so far; once
    // its verdict is no longer kContinue, decided turns true, which the last lambda passed to Play
    // returns.
    return Guarded(streams, [&] {
        AbSetup setup(options);
        const std::vector<Colony> &colonies = setup.colonies;
        const AbPlan &plan = setup.plan;
        MatchPlayer &player = setup.player;
        // Empty entries mark matches not yet known, which AbScores needs to find complete pairs.
        std::vector<std::optional<MatchRecord>> records(plan.orders.size());
        bool decided = false;
        {
            ProgressDisplay progress(streams.err, streams.errIsTerminal, plan.orders.size());
            player.Play(
                plan.orders,
                [&](size_t index, const MatchRecord &match, bool fresh) {
                    records[index] = match;
                    const AbEvaluation now =
                        EvaluateAb(plan.headToHead, AbScores(plan, records), options.sprt);
                    decided = now.verdict != SprtVerdict::kContinue;
                    char text[96];
                    std::snprintf(text, sizeof text, "NEW %+.1f Elo, LLR %.2f", now.elo.elo,
                                  now.llr);
                    progress.MatchDone(fresh, text);
                },
                [&] { return decided; });
        }
        // Evaluated once more after play, since the callback's evaluations lived only inside the
        // lambda.
        const AbEvaluation evaluation =
            EvaluateAb(plan.headToHead, AbScores(plan, records), options.sprt);
        const std::string baseLabel = ColonyName(records, colonies[0]);
        const std::string newLabel = ColonyName(records, colonies[1]);
        std::fputs(AbText(evaluation, baseLabel, newLabel).c_str(), streams.out);
        // Matches never known are dropped before the listings and the summary.
        const std::vector<MatchRecord> played = Present(records);
        PrintFailures(played, streams);
        PrintFaults(played, streams);
        PrintSandbox(played, streams);
        if (!options.match.report.empty()) {
            const TournamentSummary summary = Summarise(colonies, played);
            WriteFile(
                options.match.report,
                HtmlReport(
                    {"Formicor A/B test", summary, played, {{baseLabel, newLabel, evaluation}}}));
        }
        return 0;
    });
}

int PlanTournament(const RunCommandOptions &options, const CommandStreams &streams) {
    return Guarded(streams, [&] {
        // Uses the same setup as a run, so the stored records carry the lineups and settings that
        // a later run or import looks up.
        TournamentSetup setup(options);
        PrintPlan(setup.orders, setup.settings, setup.player, setup.db, options.match.db, streams);
        return 0;
    });
}

int PlanAbTest(const AbCommandOptions &options, const CommandStreams &streams) {
    return Guarded(streams, [&] {
        AbSetup setup(options);
        PrintPlan(setup.plan.orders, setup.settings, setup.player, setup.db, options.match.db,
                  streams);
        return 0;
    });
}

int ImportResults(const std::string &dbPath, const std::vector<std::string> &files,
                  const CommandStreams &streams) {
    // Each run in each file is matched to a stored match: first by the exact command from the
    // script's closing line, then by seed and colony files, and last, when neither finds one, as a
    // new match whose colonies are hashed from the files named in the output. A run that fits none
    // is left out and makes the exit status 1.
    return Guarded(streams, [&] {
        ResultsDb db(dbPath);
        int imported = 0;
        int skipped = 0;
        for (const std::string &file : files) {
            for (const std::string &run : SplitRuns(ReadFile(file))) {
                const std::optional<ScriptEnding> ending = ScriptEndingIn(run);
                // This parse serves only to find the target from its seed, files and last frame;
                // the outcome kept is worked out again below with the target's frame count.
                const MatchOutcome parsed = ParseRunnerOutput(run, -1);
                std::optional<MatchRecord> target;
                if (ending && !ending->command.empty()) {
                    target = db.FindByCommand(ending->command);
                }
                // Among matches with this seed and these files the first is taken, then replaced
                // by any whose planned frame count equals the output's last frame.
                for (const MatchRecord &match : target
                                                    ? std::vector<MatchRecord>{}
                                                    : db.FindByFiles(parsed.seed, parsed.files)) {
                    if (!target || match.settings.frames == parsed.lastFrame) {
                        target = match;
                    }
                }
                // A match that was never planned takes its frame count from the output's last
                // frame, and counts as played with disqualification if any slot was disqualified.
                if (!target && !parsed.files.empty()) {
                    target = MatchRecord{};
                    target->seed = parsed.seed;
                    target->settings.frames = parsed.lastFrame;
                    for (const SlotResult &slot : parsed.slots) {
                        target->settings.disqualifyOnFault =
                            target->settings.disqualifyOnFault || slot.disqualifiedAt > 0;
                    }
                    try {
                        target->lineup = ColoniesOfFiles(parsed.files);
                    } catch (const CommandError &) {
                        Say(streams, file +
                                         ": a match whose colony files are neither planned "
                                         "in " +
                                         dbPath + " nor readable here; left out");
                        ++skipped;
                        continue;
                    }
                }
                // A target without a positive frame count is not stored as a match, which also
                // catches text in which no runner frames were found.
                if (!target || target->settings.frames <= 0) {
                    Say(streams, file + ": not the output of formicor-run --json; left out");
                    ++skipped;
                    continue;
                }
                // The script's closing line tells how the runner ended, so a
                // runner that failed is recorded as a failed match.
                target->outcome = ending
                                      ? OutcomeOfProcess(ProcessOfExitStatus(ending->status, run),
                                                         target->settings.frames, 0)
                                      : ParseRunnerOutput(run, target->settings.frames);
                // A failed outcome gives kFailed, any other kFinished, replacing the planned
                // status of a stored match.
                target->status =
                    target->outcome.failed ? MatchStatus::kFailed : MatchStatus::kFinished;
                db.Store(*target);
                ++imported;
            }
        }
        Say(streams, std::to_string(imported) + " matches imported into " + dbPath +
                         (skipped > 0 ? ", " + std::to_string(skipped) + " left out" : ""));
        // Counted over the whole database, not only this import.
        const size_t unplayed = Unplayed(db.AllMatches()).size();
        if (unplayed > 0) {
            Say(streams, "warning: " + std::to_string(unplayed) +
                             " planned matches have no output yet (report lists them)");
        }
        PrintAbTests(db, streams);
        // Any left-out run makes the import exit with 1, though the other runs stay stored.
        return skipped > 0 ? kFailed : 0;
    });
}

int ReportResults(const std::string &dbPath, const std::string &report,
                  const CommandStreams &streams) {
    return Guarded(streams, [&] {
        // Checks for the file first, so a mistyped path gives status 1 with a message before
        // ResultsDb is opened on it; the colonies are then taken from the stored matches, since no
        // command line names them.
        if (!std::filesystem::exists(dbPath)) {
            throw CommandError(kFailed, "no results file " + dbPath);
        }
        ResultsDb db(dbPath);
        std::vector<MatchRecord> matches = db.AllMatches();
        const TournamentSummary summary = Summarise(ColoniesIn(matches), matches);
        std::fputs(StandingsText(summary).c_str(), streams.out);
        const std::vector<MatchRecord> unplayed = Unplayed(matches);
        std::fprintf(
            streams.out, "%d matches finished, %d failed%s\n", summary.finished, summary.failed,
            unplayed.empty() ? ""
                             : (", " + std::to_string(unplayed.size()) + " not played").c_str());
        PrintFailures(matches, streams);
        for (const MatchRecord &match : unplayed) {
            std::fprintf(streams.out, "not played: seed %llu: %s\n",
                         static_cast<unsigned long long>(match.seed), match.command.c_str());
        }
        PrintFaults(matches, streams);
        PrintSandbox(matches, streams);
        const std::vector<AbSection> sections = PrintAbTests(db, streams);
        if (!report.empty()) {
            WriteFile(report, HtmlReport({"Formicor results", summary, matches, sections}));
        }
        return 0;
    });
}

} // namespace formicor::tournament
