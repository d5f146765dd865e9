#include "timeline_slider.h"

#include <QProxyStyle>
#include <QSlider>

namespace formicor {

namespace {

// The platform's style, except that the left button sets the slider to the
// clicked place.
class JumpingSliderStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returned) const override {
        if (hint == SH_Slider_AbsoluteSetButtons) {
            return Qt::LeftButton;
        }
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

} // namespace

QSlider *NewTimelineSlider(QWidget *parent) {
    auto *slider = new QSlider(Qt::Horizontal, parent);
    auto *style = new JumpingSliderStyle(slider->style()->name());
    style->setParent(slider);
    slider->setStyle(style);
    return slider;
}

} // namespace formicor
