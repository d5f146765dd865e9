#pragma once

#include <QWidget>

#include <cstdint>
#include <vector>

namespace formicor {

// A strip under the timeline's slider: fights as a heat strip whose orange is
// the deeper the more frames of a pixel's column had fights, and a red tick,
// three pixels wide, where a colony died out. A click jumps to the frame
// under it, or to a mark within a few pixels.
class TimelineMarks : public QWidget {
    Q_OBJECT

  public:
    TimelineMarks(QWidget *parent, int32_t firstFrame, int32_t lastFrame);

    void SetMarks(std::vector<int32_t> extinctions, std::vector<int32_t> fights);
    // The x of a frame's tick within the strip.
    int XOf(int32_t frame) const;
    // The frame a click at x means: a marked frame within kSnap pixels, else
    // the frame under x.
    int32_t FrameAt(int x) const;

    static constexpr int kSnap = 3;

    static const QColor kExtinctionColor;
    static const QColor kFightColor;

  signals:
    void FrameClicked(int32_t frame);

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

  private:
    int32_t first_;
    int32_t last_;
    std::vector<int32_t> extinctions_;
    std::vector<int32_t> fights_;
};

} // namespace formicor
