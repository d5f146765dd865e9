#pragma once

#include <string>
#include <vector>

namespace formicor::tournament {

// Pairwise results between n colonies: score[i][j] is what i scored against
// j (1 a win, 0.5 a tie), games[i][j] how often they met.
struct PairwiseResults {
    explicit PairwiseResults(int colonies);
    void Add(int winner, int loser, double winnerScore);
    int Colonies() const { return static_cast<int>(games.size()); }

    std::vector<std::vector<double>> score;
    std::vector<std::vector<double>> games;
};

struct Rating {
    double elo = 0;      // the field's mean is 0
    double margin95 = 0; // half width of the 95% interval
};

// Bradley-Terry ratings on the Elo scale, by maximum likelihood over the
// pairwise results. priorDraws virtual ties are added between every two
// colonies that met, which keeps an unbeaten or winless colony finite. The
// intervals come from the observed information of the likelihood. A colony
// that met nobody is left out of the fit and rated 0 without an interval.
std::vector<Rating> BradleyTerryRatings(const PairwiseResults &results, double priorDraws = 1.0);

} // namespace formicor::tournament
