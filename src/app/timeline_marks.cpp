#include "timeline_marks.h"

#include <QPainter>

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

void TimelineMarks::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setPen(kFightColor);
    for (int32_t frame : fights_) {
        painter.drawLine(XOf(frame), height() / 2, XOf(frame), height() - 1);
    }
    painter.setPen(kExtinctionColor);
    for (int32_t frame : extinctions_) {
        painter.drawLine(XOf(frame), 0, XOf(frame), height() - 1);
    }
}

} // namespace formicor
