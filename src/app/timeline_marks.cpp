/*
 * Maps frames to x positions across a strip inset kInset pixels from both ends. It draws fights as
 * a shaded strip and extinctions as ticks, and turns clicks and hover positions back into frames.
 * SetMarks replaces both lists and schedules a repaint. XOf and FrameAt use the same span, so a
 * frame maps back to itself up to rounding. FrameAt prefers a mark within kSnap pixels, and both
 * the click handler and ToolTipAt go through it. ToolTipAt finds fights with binary_search, so the
 * fight frames must be sorted ascending.
 */
#include "timeline_marks.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStringList>
#include <QToolTip>

#include <algorithm>
#include <cstdlib>

namespace formicor {

namespace {
// The slider's handle keeps this far from each end of the groove.
constexpr int kInset = 6;
} // namespace

const QColor TimelineMarks::kFightColor(230, 140, 0);

TimelineMarks::TimelineMarks(QWidget *parent, int32_t firstFrame, int32_t lastFrame)
    : QWidget(parent), first_(firstFrame), last_(lastFrame) {}

void TimelineMarks::SetMarks(std::vector<ExtinctionMark> extinctions, std::vector<int32_t> fights) {
    extinctions_ = std::move(extinctions);
    fights_ = std::move(fights);
    update();
}

// span is the usable width and frames is the length of the range, each kept at least 1. The
// product is computed in 64 bits. For example, width 112 and frames 0 to 1000 give span 99, and
// frame 500 maps to 6 + 500*99/1000 = 55.
int TimelineMarks::XOf(int32_t frame) const {
    const int span = std::max(1, width() - 2 * kInset - 1);
    const int64_t frames = std::max<int64_t>(1, int64_t{last_} - first_);
    return kInset + static_cast<int>((int64_t{frame} - first_) * span / frames);
}

int32_t TimelineMarks::FrameAt(int x) const {
    // -1 means no mark found yet. The starting distance of kSnap + 1 lets only marks within kSnap
    // pixels be chosen.
    int32_t nearest = -1;
    int distance = kSnap + 1;
    for (int32_t frame : fights_) {
        const int away = std::abs(XOf(frame) - x);
        if (away < distance) {
            nearest = frame;
            distance = away;
        }
    }
    // An extinction wins a tie with a fight.
    for (const ExtinctionMark &mark : extinctions_) {
        const int away = std::abs(XOf(mark.Frame) - x);
        // Using <= in this second loop lets an extinction replace a fight that lies at the same
        // distance.
        if (away <= distance) {
            nearest = mark.Frame;
            distance = away;
        }
    }
    if (nearest >= 0) {
        return nearest;
    }
    // With no mark nearby, x is rounded to the nearest frame after clamping it into the span. For
    // example, span 99, 1000 frames and x = 55 give (49*1000 + 49)/99 = 495.
    const int span = std::max(1, width() - 2 * kInset - 1);
    const int64_t frames = int64_t{last_} - first_;
    const int64_t offset = (int64_t{std::clamp(x - kInset, 0, span)} * frames + span / 2) / span;
    return static_cast<int32_t>(first_ + offset);
}

QString TimelineMarks::ToolTipAt(int x) const {
    const int32_t frame = FrameAt(x);
    // The fallback frame also lies close to x, so an unmarked spot usually passes this check and
    // ends with an empty list, meaning no tooltip.
    if (std::abs(XOf(frame) - x) > kSnap) {
        return {};
    }
    QStringList said;
    // Several colonies can die out on the same frame, and each one is named.
    for (const ExtinctionMark &mark : extinctions_) {
        if (mark.Frame == frame) {
            said << QStringLiteral("%1 died out").arg(mark.Colony);
        }
    }
    if (std::binary_search(fights_.begin(), fights_.end(), frame)) {
        said << QStringLiteral("fights");
    }
    return said.isEmpty() ? QString()
                          : QStringLiteral("Frame %1: %2").arg(frame).arg(said.join(", "));
}

// The tooltip event is handled here. An empty text hides any tooltip still showing and ignores the
// event. Returning true in both cases keeps the base class from handling it.
bool TimelineMarks::event(QEvent *event) {
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QString text = ToolTipAt(help->pos().x());
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, this);
        }
        return true;
    }
    return QWidget::event(event);
}

void TimelineMarks::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) {
        // Goes through FrameAt, so a click snaps to a nearby mark the same way the tooltip does.
        emit FrameClicked(FrameAt(event->position().toPoint().x()));
    }
}

void TimelineMarks::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // Fights per pixel column; the deepest column takes the full colour.
    std::vector<int> perColumn(static_cast<size_t>(std::max(1, width())), 0);
    for (int32_t frame : fights_) {
        // The clamp keeps a frame outside first..last from indexing past the columns.
        ++perColumn[static_cast<size_t>(std::clamp(XOf(frame), 0, width() - 1))];
    }
    const int most = *std::max_element(perColumn.begin(), perColumn.end());
    for (size_t x = 0; x < perColumn.size() && most > 0; ++x) {
        if (perColumn[x] > 0) {
            QColor shade = kFightColor;
            // Alpha runs from 64 for a single fight up to 255 for the busiest column. For example,
            // 1 fight where the busiest column has 4 gives 64 + 191/4 = 111. Only the lower half
            // of the strip is shaded.
            shade.setAlpha(64 + 191 * perColumn[x] / most);
            painter.setPen(shade);
            painter.drawLine(static_cast<int>(x), height() / 2, static_cast<int>(x), height() - 1);
        }
    }
    for (const ExtinctionMark &mark : extinctions_) {
        const int x = XOf(mark.Frame);
        // A 5-pixel black bar with a 3-pixel coloured bar on top leaves a 1-pixel black edge on
        // each side. Ticks are drawn after the fights, so they sit on top.
        painter.fillRect(x - 2, 0, 5, height(), Qt::black);
        painter.fillRect(x - 1, 0, 3, height(), mark.Color);
    }
}

} // namespace formicor
