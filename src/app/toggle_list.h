#pragma once

#include <QListWidget>

namespace formicor {

// A list in which each click toggles exactly the clicked item: dragging with
// the button held selects nothing more, and no key extends a range.
class ToggleList : public QListWidget {
    Q_OBJECT

  public:
    explicit ToggleList(QWidget *parent);

  protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event) const override;
};

} // namespace formicor
