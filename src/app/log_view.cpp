#include "log_view.h"

#include "core/host/display_text.h"

#include <QScrollBar>

namespace formicor {

LogView::LogView(QWidget *parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Follows new lines only while the view is at the end, as a terminal does;
// a reader scrolled up keeps the lines in view.
void LogView::LineAppended(const std::string &line) {
    QScrollBar *bar = verticalScrollBar();
    const bool atEnd = bar->value() >= bar->maximum();
    const int position = bar->value();
    appendPlainText(QString::fromStdString(DisplayText(line)));
    bar->setValue(atEnd ? bar->maximum() : position);
}

void LogView::Cleared() {
    clear();
}

} // namespace formicor
