#include "timeline_marks.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace formicor {

namespace {
// The slider's handle keeps this far from each end of the groove.
constexpr int kInset = 6;
} // namespace

const QColor TimelineMarks::kExtinctionColor(220, 0, 0);
const QColor TimelineMarks::kFightColor(230, 140, 0);

TimelineMarks::TimelineMarks(QWidget *parent, int32_t firstFrame, int32_t lastFrame)
    : QWidget(parent), first_(firstFrame), last_(lastFrame) {}

void TimelineMarks::SetMarks(std::vector<int32_t> extinctions, std::vector<int32_t> fights) {
    extinctions_ = std::move(extinctions);
    fights_ = std::move(fights);
    update();
}

int TimelineMarks::XOf(int32_t frame) const {
    const int span = std::max(1, width() - 2 * kInset - 1);
    const int64_t frames = std::max<int64_t>(1, int64_t{last_} - first_);
    return kInset + static_cast<int>((int64_t{frame} - first_) * span / frames);
}

int32_t TimelineMarks::FrameAt(int x) const {
    int32_t nearest = -1;
    int distance = kSnap + 1;
    for (const std::vector<int32_t> *marks : {&fights_, &extinctions_}) {
        for (int32_t frame : *marks) {
            const int away = std::abs(XOf(frame) - x);
            // Extinctions come second and win a tie.
            if (away <= distance) {
                nearest = frame;
                distance = away;
            }
        }
    }
    if (nearest >= 0) {
        return nearest;
    }
    const int span = std::max(1, width() - 2 * kInset - 1);
    const int64_t frames = int64_t{last_} - first_;
    const int64_t offset = (int64_t{std::clamp(x - kInset, 0, span)} * frames + span / 2) / span;
    return static_cast<int32_t>(first_ + offset);
}

void TimelineMarks::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) {
        emit FrameClicked(FrameAt(event->position().toPoint().x()));
    }
}

void TimelineMarks::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // Fights per pixel column; the deepest column takes the full colour.
    std::vector<int> perColumn(static_cast<size_t>(std::max(1, width())), 0);
    for (int32_t frame : fights_) {
        ++perColumn[static_cast<size_t>(std::clamp(XOf(frame), 0, width() - 1))];
    }
    const int most = *std::max_element(perColumn.begin(), perColumn.end());
    for (size_t x = 0; x < perColumn.size() && most > 0; ++x) {
        if (perColumn[x] > 0) {
            QColor shade = kFightColor;
            shade.setAlpha(64 + 191 * perColumn[x] / most);
            painter.setPen(shade);
            painter.drawLine(static_cast<int>(x), height() / 2, static_cast<int>(x), height() - 1);
        }
    }
    for (int32_t frame : extinctions_) {
        painter.fillRect(XOf(frame) - 1, 0, 3, height(), kExtinctionColor);
    }
}

} // namespace formicor
