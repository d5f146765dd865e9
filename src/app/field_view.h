#pragma once

#include <QWidget>

namespace formicor {

class Picture;

// Shows the off-screen field picture, copied in one block. Before every copy
// it asks its owner to compose the picture, and it reports pointer moves.
class FieldView : public QWidget {
    Q_OBJECT

  public:
    FieldView(const Picture &picture, QWidget *parent);

  signals:
    // Emitted inside each paint, before the picture is copied.
    void Composing();
    // Emitted for every pointer move over the view, in the view's pixels.
    void PointerMoved(int x, int y);

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

  private:
    const Picture &picture_;
};

} // namespace formicor
