#pragma once

#include "view/contest_history.h"

#include <QColor>
#include <QWidget>

#include <vector>

class QGridLayout;

namespace formicor {

// The key to the statistics charts, shared by all of them: each colony by a
// short stretch of its team's line and its team and name, in a few columns.
class TeamLegend : public QWidget {
    Q_OBJECT

  public:
    // ground: the plot area's colour, behind each stretch of line.
    TeamLegend(const QColor &ground, QWidget *parent);

    void ShowColonies(const std::vector<HistoryColony> &colonies);

  private:
    QColor ground_;
    QGridLayout *grid_ = nullptr;
};

// How a colony is named in the charts: its team and name.
QString ColonyCaption(const HistoryColony &colony);

} // namespace formicor
