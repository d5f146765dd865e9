#pragma once

#include "view/contest_history.h"

#include <QWidget>

#include <cstdint>
#include <vector>

class QChart;
class QComboBox;
class QLineSeries;
class QTimer;

namespace formicor {

class TeamLegend;

// The figures a chart of the statistics window plots, one line per colony.
enum class ChartFigure {
    Count,
    Energy,
    AntsBorn,
    EggsLost,
    Starved,
    Killed,
    FightsWon,
    FightsLost
};

// How the colonies of the contest fared over the frames: their ants and
// eggs, their energy, and one chosen statistic, each colony in its team
// colour. It draws what a ContestHistory holds and redraws a few times a
// second while shown, whoever feeds the history.
class StatisticsWindow : public QWidget {
    Q_OBJECT

  public:
    StatisticsWindow(const ContestHistory &history, QWidget *parent);

    // Sizes the window for the screen of main and moves it beside main: to
    // its right, else to its left, else as far right as the screen allows.
    void PlaceBeside(const QWidget &main);

    // Redraws the charts if the history changed since the last redraw.
    void Refresh();

    // The three charts, top to bottom, and what the third one shows.
    QChart *CountChart() const { return charts_[0]; }
    QChart *EnergyChart() const { return charts_[1]; }
    QChart *StatisticChart() const { return charts_[2]; }
    QComboBox *StatisticChoice() const { return choice_; }
    TeamLegend *Legend() const { return legend_; }

  protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

  private:
    ChartFigure StatisticFigure() const;
    void Redraw();
    void MakeSeries(QChart &chart);
    void RedrawChart(QChart &chart, ChartFigure figure);

    const ContestHistory &history_;
    QChart *charts_[3] = {};
    QComboBox *choice_ = nullptr;
    TeamLegend *legend_ = nullptr;
    QTimer *redrawTimer_ = nullptr;
    uint64_t drawnRevision_ = 0;
    bool drawn_ = false;
    std::vector<HistoryColony> drawnColonies_;
};

} // namespace formicor
