#pragma once

#include "view/text_lines.h"

#include <QTextEdit>

namespace formicor {

// A read-only text box in which every line has a colour of its own; a line
// without a colour takes the palette's window-text colour. Lines are not
// wrapped; a vertical scroll bar shows only when the lines do not fit.
class ColoredTextView : public QTextEdit {
    Q_OBJECT

  public:
    explicit ColoredTextView(QWidget *parent);

    // Replaces the whole text, one block a line, keeping the reader's scroll
    // position as far as the new text reaches.
    void SetLines(const TextLines &lines);
};

// A packed colour (red + 256 * green + 65536 * blue) as a QColor.
QColor ToQColor(TColor color);

} // namespace formicor
