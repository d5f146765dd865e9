/*
 * Draws the shared Picture buffer into the widget on each paint, after signalling Composing so
 * that the owner can fill it first, and reports pointer positions.
 */
#include "field_view.h"

#include "view/picture.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

namespace formicor {

FieldView::FieldView(const Picture &picture, QWidget *parent) : QWidget(parent), picture_(picture) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FieldView::paintEvent(QPaintEvent *) {
    emit Composing();
    // The QImage only wraps the picture's bytes, so it must not outlive this paint.
    const QImage image(picture_.Data(), Picture::kWidth, Picture::kHeight, Picture::kBytesPerLine,
                       QImage::Format_RGB888);
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

void FieldView::mouseMoveEvent(QMouseEvent *event) {
    const QPoint position = event->position().toPoint();
    emit PointerMoved(position.x(), position.y());
}

} // namespace formicor
