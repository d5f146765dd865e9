#pragma once

#include <QWidget>

#include <cstdint>
#include <vector>

namespace formicor {

// A strip under the timeline's slider with a tick at every marked frame:
// red where a colony died out, orange where fights happened.
class TimelineMarks : public QWidget {
    Q_OBJECT

  public:
    TimelineMarks(QWidget *parent, int32_t firstFrame, int32_t lastFrame);

    void SetMarks(std::vector<int32_t> extinctions, std::vector<int32_t> fights);
    // The x of a frame's tick within the strip.
    int XOf(int32_t frame) const;

    static const QColor kExtinctionColor;
    static const QColor kFightColor;

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    int32_t first_;
    int32_t last_;
    std::vector<int32_t> extinctions_;
    std::vector<int32_t> fights_;
};

} // namespace formicor
