#include "log_view.h"

#include "display_text.h"

#include <QScrollBar>

namespace formicor {

LogView::LogView(QWidget *parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void LogView::LineAppended(const std::string &line) {
    appendPlainText(QString::fromStdString(DisplayText(line)));
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(bar->maximum());
}

void LogView::Cleared() {
    clear();
}

} // namespace formicor
