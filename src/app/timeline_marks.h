#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace formicor {

// Where a colony died out: the frame, the colony's colour and name.
struct ExtinctionMark {
    int32_t Frame = 0;
    QColor Color;
    QString Colony;
};

// A strip under the timeline's slider: fights as a heat strip whose orange is
// the deeper the more frames of a pixel's column had fights, and a tick in the
// colony's colour, three pixels wide and edged in black, where a colony died
// out. A click jumps to the frame under it, or to a mark within a few pixels;
// the tooltip names the mark.
class TimelineMarks : public QWidget {
    Q_OBJECT

  public:
    TimelineMarks(QWidget *parent, int32_t firstFrame, int32_t lastFrame);

    void SetMarks(std::vector<ExtinctionMark> extinctions, std::vector<int32_t> fights);
    // The x of a frame's tick within the strip.
    int XOf(int32_t frame) const;
    // The frame a click at x means: a marked frame within kSnap pixels, else
    // the frame under x.
    int32_t FrameAt(int x) const;

    // What the mark a pointer at x is on says; empty when it is on none.
    QString ToolTipAt(int x) const;

    static constexpr int kSnap = 3;

    static const QColor kFightColor;

  signals:
    void FrameClicked(int32_t frame);

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

  private:
    int32_t first_;
    int32_t last_;
    std::vector<ExtinctionMark> extinctions_;
    std::vector<int32_t> fights_;
};

} // namespace formicor
