#include "statistics_window.h"

#include "colored_text_view.h"
#include "core/host/display_text.h"
#include "core/world/teams.h"
#include "view/contest_history.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLineSeries>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace formicor {

namespace {

constexpr int kRedrawPeriodMs = 250;
// About the width of a chart's plot area in pixels.
constexpr size_t kMaxPoints = 500;

struct StatisticEntry {
    const char *Label;
    ChartFigure Figure;
};

constexpr StatisticEntry kStatistics[] = {
    {"Ants born (eggs hatched)", ChartFigure::AntsBorn},
    {"Eggs lost (could not hatch)", ChartFigure::EggsLost},
    {"Ants starved", ChartFigure::Starved},
    {"Ants killed", ChartFigure::Killed},
    {"Fights won", ChartFigure::FightsWon},
    {"Fights lost", ChartFigure::FightsLost},
};

int32_t FigureOf(const FrameSample &sample, TeamId team, ChartFigure figure) {
    const ColonyTotal &total = sample.Totals[team];
    const ColonyStatistics &counted = sample.Statistics[team];
    switch (figure) {
    case ChartFigure::Count:
        return total.Count;
    case ChartFigure::Energy:
        return total.EnergySum;
    case ChartFigure::AntsBorn:
        return counted.AntsBorn;
    case ChartFigure::EggsLost:
        return counted.EggsLost;
    case ChartFigure::Starved:
        return counted.Starved;
    case ChartFigure::Killed:
        return counted.Killed;
    case ChartFigure::FightsWon:
        return counted.FightsWon;
    case ChartFigure::FightsLost:
        return counted.FightsLost;
    }
    return 0;
}

// A grey ground, on which the white and the black team both show.
QChart *NewChart(const QString &title) {
    auto *chart = new QChart;
    chart->setTitle(title);
    chart->setBackgroundBrush(QColor(150, 150, 150));
    chart->setPlotAreaBackgroundBrush(QColor(128, 128, 128));
    chart->setPlotAreaBackgroundVisible(true);
    chart->legend()->setAlignment(Qt::AlignRight);
    QFont small = chart->legend()->font();
    small.setPixelSize(9);
    chart->legend()->setFont(small);
    chart->setMargins(QMargins(2, 2, 2, 2));
    auto *frames = new QValueAxis(chart);
    frames->setLabelFormat(QStringLiteral("%d"));
    auto *values = new QValueAxis(chart);
    values->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(frames, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    return chart;
}

QValueAxis *Axis(const QChart &chart, Qt::Orientation orientation) {
    return static_cast<QValueAxis *>(chart.axes(orientation).constFirst());
}

} // namespace

StatisticsWindow::StatisticsWindow(const ContestHistory &history, QWidget *parent)
    : QWidget(parent, Qt::Window), history_(history) {
    setObjectName(QStringLiteral("frmStatistics"));
    // Closing the arena window still ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Formicor statistics"));
    resize(600, 900);
    charts_[0] = NewChart(QStringLiteral("Ants and eggs"));
    charts_[1] = NewChart(QStringLiteral("Energy of ants and eggs"));
    charts_[2] = NewChart(QString());
    choice_ = new QComboBox(this);
    for (const StatisticEntry &statistic : kStatistics) {
        choice_->addItem(QString::fromLatin1(statistic.Label));
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    for (QChart *chart : charts_) {
        auto *view = new QChartView(chart, this);
        view->setRenderHint(QPainter::Antialiasing);
        layout->addWidget(view, 1);
        if (chart == charts_[2]) {
            layout->addWidget(choice_);
        }
    }
    connect(choice_, &QComboBox::currentIndexChanged, this, [this] {
        drawn_ = false;
        Refresh();
    });
    redrawTimer_ = new QTimer(this);
    redrawTimer_->setInterval(kRedrawPeriodMs);
    connect(redrawTimer_, &QTimer::timeout, this, &StatisticsWindow::Refresh);
}

void StatisticsWindow::Refresh() {
    if (drawn_ && drawnRevision_ == history_.Revision()) {
        return;
    }
    Redraw();
    drawnRevision_ = history_.Revision();
    drawn_ = true;
}

ChartFigure StatisticsWindow::StatisticFigure() const {
    return kStatistics[std::max(0, choice_->currentIndex())].Figure;
}

void StatisticsWindow::Redraw() {
    if (drawnColonies_ != history_.Colonies()) {
        drawnColonies_ = history_.Colonies();
        for (QChart *chart : charts_) {
            MakeSeries(*chart);
        }
    }
    if (charts_[2]->title() != choice_->currentText()) {
        charts_[2]->setTitle(choice_->currentText());
    }
    RedrawChart(*charts_[0], ChartFigure::Count);
    RedrawChart(*charts_[1], ChartFigure::Energy);
    RedrawChart(*charts_[2], StatisticFigure());
}

// One series per colony, named by its team and name, in its team colour.
void StatisticsWindow::MakeSeries(QChart &chart) {
    chart.removeAllSeries();
    for (const HistoryColony &colony : drawnColonies_) {
        auto *line = new QLineSeries(&chart);
        line->setName(QStringLiteral("%1 %2")
                          .arg(colony.Team)
                          .arg(QString::fromStdString(DisplayText(colony.Name))));
        QPen pen(ToQColor(TeamColors[colony.Team].Packed()));
        pen.setWidth(2);
        line->setPen(pen);
        chart.addSeries(line);
        line->attachAxis(Axis(chart, Qt::Horizontal));
        line->attachAxis(Axis(chart, Qt::Vertical));
    }
}

// At most kMaxPoints points a line, evenly spread, the latest frame always
// among them; the axes span what is drawn.
void StatisticsWindow::RedrawChart(QChart &chart, ChartFigure figure) {
    const std::vector<FrameSample> &samples = history_.Samples();
    const size_t count = samples.size();
    const size_t stride = std::max<size_t>(1, (count + kMaxPoints - 1) / kMaxPoints);
    const QList<QAbstractSeries *> series = chart.series();
    int32_t low = 0;
    int32_t high = 1;
    for (qsizetype i = 0; i < series.size(); ++i) {
        const TeamId team = drawnColonies_[static_cast<size_t>(i)].Team;
        QList<QPointF> points;
        points.reserve(static_cast<qsizetype>(count / stride + 1));
        for (size_t k = 0; k < count; ++k) {
            if (k % stride != 0 && k + 1 != count) {
                continue;
            }
            const int32_t value = FigureOf(samples[k], team, figure);
            low = std::min(low, value);
            high = std::max(high, value);
            points.append(QPointF(samples[k].Frame, value));
        }
        static_cast<QLineSeries *>(series[i])->replace(points);
    }
    const int32_t first = samples.empty() ? 0 : samples.front().Frame;
    const int32_t last = samples.empty() ? 1 : std::max(samples.back().Frame, first + 1);
    Axis(chart, Qt::Horizontal)->setRange(first, last);
    QValueAxis *values = Axis(chart, Qt::Vertical);
    values->setRange(low, high);
    values->applyNiceNumbers();
}

void StatisticsWindow::showEvent(QShowEvent *event) {
    Refresh();
    redrawTimer_->start();
    QWidget::showEvent(event);
}

void StatisticsWindow::hideEvent(QHideEvent *event) {
    redrawTimer_->stop();
    QWidget::hideEvent(event);
}

} // namespace formicor
