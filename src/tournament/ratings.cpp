/*
 * Fits Bradley-Terry strengths to pairwise scores and turns them into Elo ratings with 95%
 * margins. PairwiseResults accumulates scores and game counts for both sides of each meeting.
 * BradleyTerryRatings drops colonies without games, pads met pairs with prior draws, iterates the
 * strengths with their log mean held at 0, and inverts the information matrix for each rating's
 * variance.
 */
#include "ratings.h"

#include "elo.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace formicor::tournament {

namespace {

using Matrix = std::vector<std::vector<double>>;

// The inverse of a symmetric positive definite matrix (Gauss-Jordan).
Matrix Inverse(Matrix a) {
    const size_t n = a.size();
    Matrix inverse(n, std::vector<double>(n, 0.0));
    for (size_t i = 0; i < n; ++i) {
        inverse[i][i] = 1.0;
    }
    for (size_t column = 0; column < n; ++column) {
        // Partial pivoting: the row with the largest entry in this column becomes the pivot,
        // keeping the divisor away from small values.
        size_t pivot = column;
        for (size_t row = column + 1; row < n; ++row) {
            if (std::abs(a[row][column]) > std::abs(a[pivot][column])) {
                pivot = row;
            }
        }
        std::swap(a[column], a[pivot]);
        std::swap(inverse[column], inverse[pivot]);
        const double divisor = a[column][column];
        for (size_t k = 0; k < n; ++k) {
            a[column][k] /= divisor;
            inverse[column][k] /= divisor;
        }
        // Eliminating both above and below the pivot leaves a as the identity, so the same row
        // operations turn the identity into the inverse.
        for (size_t row = 0; row < n; ++row) {
            if (row != column && a[row][column] != 0.0) {
                const double factor = a[row][column];
                for (size_t k = 0; k < n; ++k) {
                    a[row][k] -= factor * a[column][k];
                    inverse[row][k] -= factor * inverse[column][k];
                }
            }
        }
    }
    return inverse;
}

double Logistic(double x) {
    return 1.0 / (1.0 + std::exp(-x));
}

} // namespace

PairwiseResults::PairwiseResults(int colonies)
    : score(colonies, std::vector<double>(colonies, 0.0)),
      games(colonies, std::vector<double>(colonies, 0.0)) {}

void PairwiseResults::Add(int winner, int loser, double winnerScore) {
    score[winner][loser] += winnerScore;
    // score[i][j] + score[j][i] always equals games[i][j]: a win with winnerScore 1 adds 1 and 0,
    // a tie 0.5 to each side.
    score[loser][winner] += 1.0 - winnerScore;
    games[winner][loser] += 1.0;
    games[loser][winner] += 1.0;
}

std::vector<Rating> BradleyTerryRatings(const PairwiseResults &results, double priorDraws) {
    // A colony that met nobody says nothing about the others and has no
    // strength of its own: the fit leaves it out, and it keeps 0 without an
    // interval. Kept in, it would move the field's mean and make the
    // information matrix singular.
    std::vector<int> met;
    for (int i = 0; i < results.Colonies(); ++i) {
        const std::vector<double> &row = results.games[i];
        if (std::any_of(row.begin(), row.end(), [](double games) { return games > 0; })) {
            met.push_back(i);
        }
    }
    // The met colonies are copied into a smaller problem and fitted by recursion; a met colony's
    // opponents are met too, so every one there has games and the recursion takes the full path.
    // Results go back to the original indices.
    if (static_cast<int>(met.size()) < results.Colonies()) {
        PairwiseResults among(static_cast<int>(met.size()));
        for (size_t a = 0; a < met.size(); ++a) {
            for (size_t b = 0; b < met.size(); ++b) {
                among.score[a][b] = results.score[met[a]][met[b]];
                among.games[a][b] = results.games[met[a]][met[b]];
            }
        }
        const std::vector<Rating> fitted =
            met.empty() ? std::vector<Rating>{} : BradleyTerryRatings(among, priorDraws);
        std::vector<Rating> ratings(results.Colonies());
        for (size_t a = 0; a < met.size(); ++a) {
            ratings[met[a]] = fitted[a];
        }
        return ratings;
    }
    const int n = results.Colonies();
    Matrix wins = results.score;
    Matrix games = results.games;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            // Only pairs that met get priorDraws virtual games scored half each way: a 3-0 record
            // with priorDraws 1 becomes 3.5 of 4, so no share reaches 0 or 1.
            if (i != j && games[i][j] > 0) {
                wins[i][j] += 0.5 * priorDraws;
                games[i][j] += priorDraws;
            }
        }
    }
    // Minorisation-maximisation (Hunter 2004) on strengths, then log odds.
    std::vector<double> strength(n, 1.0);
    for (int iteration = 0; iteration < 10000; ++iteration) {
        double change = 0;
        for (int i = 0; i < n; ++i) {
            double won = 0;
            double denominator = 0;
            for (int j = 0; j < n; ++j) {
                if (j != i && games[i][j] > 0) {
                    won += wins[i][j];
                    denominator += games[i][j] / (strength[i] + strength[j]);
                }
            }
            if (denominator > 0 && won > 0) {
                // strength = wins / sum over opponents of games/(own + their strength). A colony
                // with no wins keeps its strength; change keeps the largest log step for the
                // convergence test.
                const double updated = won / denominator;
                change = std::max(change, std::abs(std::log(updated / strength[i])));
                strength[i] = updated;
            }
        }
        // Dividing by the geometric mean pins the scale the likelihood leaves free, so the log
        // strengths, and with them the Elo ratings, average 0.
        const double logMean =
            std::accumulate(strength.begin(), strength.end(), 0.0,
                            [](double sum, double s) { return sum + std::log(s); }) /
            n;
        for (double &s : strength) {
            s /= std::exp(logMean);
        }
        if (change < 1e-12) {
            break;
        }
    }
    std::vector<double> logOdds(n);
    for (int i = 0; i < n; ++i) {
        logOdds[i] = std::log(strength[i]);
    }
    // Information matrix; its pseudo-inverse under the zero-mean constraint
    // is (H + 11'/n)^-1 - 11'/n.
    Matrix information(n, std::vector<double>(n, 1.0 / n));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            if (i != j && games[i][j] > 0) {
                const double p = Logistic(logOdds[i] - logOdds[j]);
                const double weight = games[i][j] * p * (1.0 - p);
                information[i][i] += weight;
                information[i][j] -= weight;
            }
        }
    }
    const Matrix covariance = Inverse(information);
    std::vector<Rating> ratings(n);
    for (int i = 0; i < n; ++i) {
        // Subtracting 1/n removes that term from the diagonal; clamping at 0 keeps rounding from
        // giving a negative variance.
        const double variance = std::max(0.0, covariance[i][i] - 1.0 / n);
        ratings[i].elo = logOdds[i] * EloPerLogOdds();
        // 1.959964 is the standard normal 97.5% quantile, so margin95 is the half width of a
        // two-sided 95% interval.
        ratings[i].margin95 = 1.959964 * std::sqrt(variance) * EloPerLogOdds();
    }
    return ratings;
}

} // namespace formicor::tournament
