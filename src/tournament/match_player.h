#pragma once

#include "results_db.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace formicor::tournament {

// One match to play: the seed and the colonies in slot order.
struct MatchOrder {
    uint64_t seed = 0;
    std::vector<Colony> lineup;
};

struct PlayerSettings {
    std::string runner; // path of formicor-run
    MatchSettings match;
    int jobs = 1;
    double matchTimeoutSeconds = 600;
    // Matches stored as failed are played again (and replaced).
    bool retryFailed = false;
};

// SIGINT or SIGTERM stopped the matches being played: the runners were
// handed the signal and waited for (killed after a short grace).
class PlayInterrupted : public std::runtime_error {
  public:
    explicit PlayInterrupted(int signal);
    int Signal() const { return signal_; }

  private:
    int signal_;
};

// Plays matches as runner processes, several at once, and stores each in
// the database as soon as it ends. A match already stored (played or failed)
// is not played again. A match is claimed in the database before it starts,
// so that another process playing the same file plays it not a second time;
// a match claimed elsewhere is waited for until it is stored, or until its
// claim is stale (see ResultsDb::Claim) and it is this process's to play. SIGINT and SIGTERM are
// handed on to the runners, which are waited for; then Play throws PlayInterrupted.
class MatchPlayer {
  public:
    // index: the match's place in the list; played: false when it came from
    // the database.
    using Report = std::function<void(size_t index, const MatchRecord &match, bool played)>;
    // Asked before each new match starts; true stops starting more.
    using Enough = std::function<bool()>;

    MatchPlayer(ResultsDb &db, PlayerSettings settings);
    void Play(
        const std::vector<MatchOrder> &orders, const Report &report,
        const Enough &enough = [] { return false; });

    std::vector<std::string> Command(const MatchOrder &order) const;

  private:
    ResultsDb &db_;
    PlayerSettings settings_;
};

} // namespace formicor::tournament
