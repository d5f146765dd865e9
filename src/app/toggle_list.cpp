/*
 * Makes each click toggle the one item clicked. Multi-selection mode toggles items independently,
 * and selection updates caused by mouse moves are dropped.
 */
#include "toggle_list.h"

#include <QEvent>

namespace formicor {

ToggleList::ToggleList(QWidget *parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::MultiSelection);
    setDragEnabled(false);
}

QItemSelectionModel::SelectionFlags ToggleList::selectionCommand(const QModelIndex &index,
                                                                 const QEvent *event) const {
    if (event != nullptr && event->type() == QEvent::MouseMove) {
        return QItemSelectionModel::NoUpdate;
    }
    return QListWidget::selectionCommand(index, event);
}

} // namespace formicor
