#include "colored_text_view.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace formicor {

ColoredTextView::ColoredTextView(QWidget *parent) : QTextEdit(parent) {
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setLineWrapMode(QTextEdit::NoWrap);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    document()->setDocumentMargin(1);
}

void ColoredTextView::SetLines(const TextLines &lines) {
    const QColor windowText = palette().color(QPalette::WindowText);
    const int position = verticalScrollBar()->value();
    document()->clear();
    QTextCursor cursor(document());
    bool first = true;
    for (const TextLine &line : lines) {
        if (!first) {
            cursor.insertBlock();
        }
        first = false;
        QTextCharFormat format;
        format.setForeground(line.Color ? ToQColor(*line.Color) : windowText);
        cursor.insertText(QString::fromStdString(line.Text), format);
    }
    // The view's own cursor was carried to the end by the insertions, and
    // Qt scrolls to that cursor when the view is first shown: a view filled
    // before it showed would open scrolled to its last line. It goes back to
    // the start before the reader's place is restored.
    setTextCursor(QTextCursor(document()));
    // The ranges follow the new text only once it is laid out.
    document()->documentLayout()->documentSize();
    verticalScrollBar()->setValue(position);
}

QColor ToQColor(TColor color) {
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

} // namespace formicor
