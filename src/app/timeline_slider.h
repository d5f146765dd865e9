#pragma once

class QSlider;
class QWidget;

namespace formicor {

// The timeline's slider: a click on its bar jumps there at once rather than
// paging towards it.
QSlider *NewTimelineSlider(QWidget *parent);

} // namespace formicor
