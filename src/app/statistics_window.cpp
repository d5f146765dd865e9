/*
 * Shows three line charts of a ContestHistory, one line per colony: ant and egg counts, their
 * energy, and a statistic picked in a combo box. A timer, running only while the window is shown,
 * calls Refresh twice a second. Refresh redraws only when the history's revision or the chosen
 * statistic has changed. Redraw rebuilds the series when the colony list changes, then refills
 * each series with thinned samples and re-spans both axes.
 */
#include "statistics_window.h"

#include "chart_axes.h"
#include "team_legend.h"
#include "team_lines.h"
#include "view/contest_history.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLineSeries>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace formicor {

namespace {

// Twice a second: each redraw lays out and strokes every line again.
constexpr int kRedrawPeriodMs = 500;
// Three charts one above the other on a laptop's screen.
constexpr QSize kPreferredSize(560, 640);
// About half the width of a chart's plot area in pixels: the lines look as
// smooth, and cost half as much to lay out and stroke.
constexpr size_t kMaxPoints = 250;

struct StatisticEntry {
    const char *Label;
    // What the figure counts, the title of the value axis.
    const char *Unit;
    ChartFigure Figure;
};

// The combo box gets these labels in this order, and ChosenStatistic indexes this table by the
// current row, so the two stay aligned.
constexpr StatisticEntry kStatistics[] = {
    {"Ants born (eggs hatched)", "Ants", ChartFigure::AntsBorn},
    {"Eggs lost (could not hatch)", "Eggs", ChartFigure::EggsLost},
    {"Ants starved", "Ants", ChartFigure::Starved},
    {"Ants killed", "Ants", ChartFigure::Killed},
    {"Fights won", "Fights", ChartFigure::FightsWon},
    {"Fights lost", "Fights", ChartFigure::FightsLost},
};

// Count and Energy read the colony totals; the other figures read the counted statistics.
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
    // Any figure not named above gives 0.
    return 0;
}

// A light ground with dark text; the plot area is a shade darker than white
// so that the white and the yellow team still show on it.
const QColor kChartGround(236, 238, 241);
const QColor kPlotGround(198, 204, 212);
const QColor kGridLines(216, 220, 226);
const QColor kText(32, 32, 32);

// The axis is a child of the chart; labels are printed as integers, and both fonts are 10 px, with
// the labels' font not bold.
QValueAxis *NewAxis(QChart &chart, const QString &title, Qt::Alignment alignment) {
    auto *axis = new QValueAxis(&chart);
    axis->setTitleText(title);
    axis->setTitleBrush(kText);
    axis->setLabelsBrush(kText);
    axis->setLabelFormat(QStringLiteral("%d"));
    axis->setLinePenColor(kText);
    axis->setGridLineColor(kGridLines);
    QFont small = axis->titleFont();
    small.setPixelSize(10);
    axis->setTitleFont(small);
    small.setBold(false);
    axis->setLabelsFont(small);
    chart.addAxis(axis, alignment);
    return axis;
}

// Each chart gets one bottom frame axis and one left value axis, which Axis looks up by
// orientation.
QChart *NewChart(const QString &title, const QString &values) {
    auto *chart = new QChart;
    chart->setTitle(title);
    chart->setTitleBrush(kText);
    chart->setBackgroundBrush(kChartGround);
    chart->setBackgroundRoundness(0);
    chart->setPlotAreaBackgroundBrush(kPlotGround);
    chart->setPlotAreaBackgroundVisible(true);
    // One legend below the charts stands for all three.
    chart->legend()->hide();
    chart->setMargins(QMargins(2, 2, 2, 2));
    NewAxis(*chart, QStringLiteral("Frame"), Qt::AlignBottom);
    NewAxis(*chart, values, Qt::AlignLeft);
    return chart;
}

// currentIndex is -1 on an empty combo box; max maps it to the first entry.
const StatisticEntry &ChosenStatistic(const QComboBox &choice) {
    return kStatistics[std::max(0, choice.currentIndex())];
}

// Returns the one axis of that orientation that NewChart added.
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
    resize(kPreferredSize);
    charts_[0] = NewChart(QStringLiteral("Ants and eggs"), QStringLiteral("Ants and eggs"));
    charts_[1] = NewChart(QStringLiteral("Energy of ants and eggs"), QStringLiteral("Energy"));
    // The third chart starts untitled, so the first Redraw finds its title different from the
    // combo text and sets both the title and the unit.
    charts_[2] = NewChart(QString(), QString());
    choice_ = new QComboBox(this);
    for (const StatisticEntry &statistic : kStatistics) {
        choice_->addItem(QString::fromLatin1(statistic.Label));
    }
    legend_ = new TeamLegend(kPlotGround, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(legend_);
    for (QChart *chart : charts_) {
        auto *view = new QChartView(chart, this);
        view->setRenderHint(QPainter::Antialiasing);
        layout->addWidget(view, 1);
        // The statistic combo box goes right below the third chart, which it controls.
        if (chart == charts_[2]) {
            layout->addWidget(choice_);
        }
    }
    // Clearing drawn_ forces a redraw even when the history's revision has not changed.
    connect(choice_, &QComboBox::currentIndexChanged, this, [this] {
        drawn_ = false;
        Refresh();
    });
    redrawTimer_ = new QTimer(this);
    redrawTimer_->setInterval(kRedrawPeriodMs);
    connect(redrawTimer_, &QTimer::timeout, this, &StatisticsWindow::Refresh);
}

// Puts the window to the right of main, else to its left, else flush with the screen's right edge,
// keeping both its size and its top on screen. Example: screen 0..1919, main's frame 100..1500,
// framed width 580. 1501 + 580 passes 1920, and 100 - 580 is off screen, so left is 1920 - 580 =
// 1340.
void StatisticsWindow::PlaceBeside(const QWidget &main) {
    const QRect available = main.screen()->availableGeometry();
    const QRect mainFrame = main.frameGeometry();
    const QRect mainInside = main.geometry();
    // This window is not yet framed; its frame will be like main's.
    const QMargins frame(mainInside.left() - mainFrame.left(), mainInside.top() - mainFrame.top(),
                         mainFrame.right() - mainInside.right(),
                         mainFrame.bottom() - mainInside.bottom());
    // QRect's right and bottom are inclusive, hence the +1s below; the inside size is shrunk so
    // that the framed window fits the available area.
    const QSize inside = kPreferredSize.boundedTo(available.size().shrunkBy(frame));
    resize(inside);
    const QSize framed = inside.grownBy(frame);
    int left = mainFrame.right() + 1;
    if (left + framed.width() > available.right() + 1) {
        left = mainFrame.left() - framed.width();
        if (left < available.left()) {
            left = available.right() + 1 - framed.width();
        }
    }
    const int top =
        std::clamp(mainFrame.top(), available.top(), available.bottom() + 1 - framed.height());
    move(left, top);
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
    return ChosenStatistic(*choice_).Figure;
}

void StatisticsWindow::Redraw() {
    // Series are rebuilt only when the colony list changes; otherwise only their points are
    // replaced.
    if (drawnColonies_ != history_.Colonies()) {
        drawnColonies_ = history_.Colonies();
        legend_->ShowColonies(drawnColonies_);
        for (QChart *chart : charts_) {
            MakeSeries(*chart);
        }
    }
    if (charts_[2]->title() != choice_->currentText()) {
        charts_[2]->setTitle(choice_->currentText());
        Axis(*charts_[2], Qt::Vertical)
            ->setTitleText(QString::fromLatin1(ChosenStatistic(*choice_).Unit));
    }
    RedrawChart(*charts_[0], ChartFigure::Count);
    RedrawChart(*charts_[1], ChartFigure::Energy);
    RedrawChart(*charts_[2], StatisticFigure());
}

// One series per colony, named by its team and name, in its team's pen.
void StatisticsWindow::MakeSeries(QChart &chart) {
    chart.removeAllSeries();
    for (const HistoryColony &colony : drawnColonies_) {
        auto *line = new QLineSeries(&chart);
        line->setName(ColonyCaption(colony));
        line->setPen(TeamLinePen(colony.Team));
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
    // stride is count / kMaxPoints rounded up. 1000 samples give stride 4, keeping indices 0, 4,
    // ..., 996 and the last, 999, for 251 points; 250 or fewer samples, or none, give stride 1.
    const size_t stride = std::max<size_t>(1, (count + kMaxPoints - 1) / kMaxPoints);
    const QList<QAbstractSeries *> series = chart.series();
    // Starting at 0 and 1 keeps zero on the value axis and at least one unit of span, whatever the
    // data.
    int32_t low = 0;
    int32_t high = 1;
    for (qsizetype i = 0; i < series.size(); ++i) {
        // Series i belongs to drawnColonies_[i], the order in which MakeSeries added them.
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
        // Replacing the whole list swaps all points in one update.
        static_cast<QLineSeries *>(series[i])->replace(points);
    }
    // With no samples both ends are 0, and SpanFrameAxis widens the axis to frames 0 to 10.
    const int32_t first = samples.empty() ? 0 : samples.front().Frame;
    const int32_t last = samples.empty() ? first : samples.back().Frame;
    SpanFrameAxis(*Axis(chart, Qt::Horizontal), first, last);
    SpanValueAxis(*Axis(chart, Qt::Vertical), low, high);
}

void StatisticsWindow::showEvent(QShowEvent *event) {
    // Refreshing at once brings a newly shown window up to date before the first timer tick.
    Refresh();
    redrawTimer_->start();
    QWidget::showEvent(event);
}

void StatisticsWindow::hideEvent(QHideEvent *event) {
    // The timer stops while the window is hidden, so a hidden window does no redraw work.
    redrawTimer_->stop();
    QWidget::hideEvent(event);
}

} // namespace formicor
