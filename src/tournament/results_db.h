#pragma once

#include "match_outcome.h"
#include "match_spec.h"
#include "sprt.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

namespace formicor::tournament {

enum class MatchStatus { kPlanned, kFinished, kFailed };

// A match in the database: what identifies it (seed, frames, call time
// limit, fault rule, the colonies in slot order) and, once played, its outcome.
struct MatchRecord {
    uint64_t seed = 0;
    MatchSettings settings;
    std::vector<Colony> lineup;
    std::string command;
    MatchStatus status = MatchStatus::kPlanned;
    MatchOutcome outcome;
    double seconds = 0;
    // The replay file the match was recorded into; empty: none.
    std::string replay;
};

// An A/B test as asked for, so that a report can decide it again.
struct AbRecord {
    Colony base;
    Colony candidate;
    std::vector<Colony> opponents;
    MatchSettings settings;
    std::vector<uint64_t> seeds;
    SprtSettings sprt;
};

class DatabaseError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The results file (SQLite). Every write is committed at once, so a stopped
// tournament loses no finished match.
class ResultsDb {
  public:
    explicit ResultsDb(const std::string &path);
    ~ResultsDb();
    ResultsDb(const ResultsDb &) = delete;
    ResultsDb &operator=(const ResultsDb &) = delete;

    std::optional<MatchRecord> Find(uint64_t seed, const MatchSettings &settings,
                                    const std::vector<Colony> &lineup);
    // The matches with this seed and these files (as the runner printed them).
    std::vector<MatchRecord> FindByFiles(uint64_t seed, const std::vector<std::string> &files);
    // The match a planned command line plays, if one is stored.
    std::optional<MatchRecord> FindByCommand(const std::string &command);
    // Inserts the match or replaces the stored one with the same identity
    // (and its claim).
    void Store(const MatchRecord &match);
    // Claims the match for this process before it plays it, so that another
    // process on the same file does not: true when the match is not stored
    // as played (or stored as failed, with replaceFailed) and no other
    // process holds a claim on it. A claim of a
    // process of this host that is gone is stale and taken over; one of
    // another host is trusted.
    bool Claim(const MatchRecord &match, bool replaceFailed = false);
    // Gives up this process's claims on matches it did not play.
    void ReleaseClaims();
    std::vector<MatchRecord> AllMatches();

    void StoreAb(const AbRecord &test);
    std::vector<AbRecord> AllAbTests();

  private:
    void Execute(const std::string &sql);
    // A results file written before the sandbox's layers were recorded gets
    // their column; its matches keep it empty (not known).
    void AddSandboxColumn();
    // A results file written before the fault rule was recorded: its matches
    // were played without disqualification.
    void AddFaultRuleColumn();
    // A results file from before claims gets their columns.
    void AddClaimColumns();
    // A results file from before recorded replays gets their column.
    void AddReplayColumn();
    void StoreInTransaction(const MatchRecord &match);
    sqlite3 *db_ = nullptr;
};

} // namespace formicor::tournament
