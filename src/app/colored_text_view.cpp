#include "colored_text_view.h"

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
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(1);
}

void ColoredTextView::SetLines(const TextLines &lines) {
    const QColor windowText = palette().color(QPalette::WindowText);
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
}

QColor ToQColor(TColor color) {
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

} // namespace formicor
