/*
 * Builds the legend's grid from a list of colonies. ShowColonies first deletes every swatch and
 * caption it built before. It then gives each colony a pair of cells, four pairs to a row: a small
 * picture of its team's chart line on the plot colour, and its caption shortened to fit. The full
 * caption goes into the tooltip. ColonyCaption is declared in the header, so other code can name a
 * colony with the same text.
 */
#include "team_legend.h"

#include "core/host/display_text.h"
#include "team_lines.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace formicor {

namespace {

constexpr int kColumns = 4;
constexpr QSize kSwatchSize(28, 10);
constexpr int kCaptionPixels = 10;
constexpr int kMaxCaptionWidth = 100;

// Uses the same pen as the charts. The line runs across the middle row of a 28 by 10 pixmap (y =
// 5), leaving 2 pixels of ground at each end.
QPixmap Swatch(int team, const QColor &ground) {
    QPixmap swatch(kSwatchSize);
    swatch.fill(ground);
    QPainter painter(&swatch);
    painter.setPen(TeamLinePen(team));
    const int middle = kSwatchSize.height() / 2;
    painter.drawLine(2, middle, kSwatchSize.width() - 2, middle);
    return swatch;
}

} // namespace

QString ColonyCaption(const HistoryColony &colony) {
    return QStringLiteral("%1 %2")
        .arg(colony.Team)
        .arg(QString::fromStdString(DisplayText(colony.Name)));
}

TeamLegend::TeamLegend(const QColor &ground, QWidget *parent)
    : QWidget(parent), ground_(ground), grid_(new QGridLayout(this)) {
    grid_->setContentsMargins(4, 0, 4, 0);
    grid_->setHorizontalSpacing(4);
    grid_->setVerticalSpacing(1);
    QFont small = font();
    small.setPixelSize(kCaptionPixels);
    setFont(small);
}

void TeamLegend::ShowColonies(const std::vector<HistoryColony> &colonies) {
    // takeAt(0) hands back the items one by one until the layout is empty. Deleting each label as
    // well keeps repeated calls from piling up old widgets.
    while (QLayoutItem *item = grid_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QFontMetrics metrics(font());
    for (size_t i = 0; i < colonies.size(); ++i) {
        const HistoryColony &colony = colonies[i];
        // Each colony takes two grid columns. For example, colony 5 goes to row 1, with its swatch
        // in column 2 and its caption in column 3.
        const int row = static_cast<int>(i) / kColumns;
        const int column = 2 * (static_cast<int>(i) % kColumns);
        auto *swatch = new QLabel(this);
        swatch->setPixmap(Swatch(colony.Team, ground_));
        auto *caption = new QLabel(
            metrics.elidedText(ColonyCaption(colony), Qt::ElideRight, kMaxCaptionWidth), this);
        caption->setToolTip(ColonyCaption(colony));
        grid_->addWidget(swatch, row, column);
        grid_->addWidget(caption, row, column + 1);
    }
    // Only the odd caption columns stretch, so the swatches keep their size. The stretch is set
    // for all four pairs even when fewer colonies fill them.
    for (int column = 1; column < 2 * kColumns; column += 2) {
        grid_->setColumnStretch(column, 1);
    }
}

} // namespace formicor
