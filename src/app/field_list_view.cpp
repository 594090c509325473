#include "app/field_list_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

FieldListView::FieldListView(QWidget* parent) : QTableView(parent) {
  setTextElideMode(Qt::ElideRight);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setStretchLastSection(true);
}

void FieldListView::setModel(QAbstractItemModel* rows) {
  QTableView::setModel(rows);
  if (!rows) return;
  // Rows are measured once the view has taken in the new ones.
  connect(rows, &QAbstractItemModel::modelReset, this,
          [this] { QTimer::singleShot(0, this, [this] { FitColumns(); }); });
}

void FieldListView::FitColumns() {
  if (!model() || model()->columnCount() < 2) return;
  const int width = viewport()->width();
  const int names = sizeHintForColumn(0);
  const int values = sizeHintForColumn(1);
  const int header = horizontalHeader()->sectionSizeHint(0);
  const int wanted = std::max(names, header);
  const int room = std::max(width - values, width * 2 / 5);
  horizontalHeader()->resizeSection(0, std::max(std::min(wanted, room), 1));
}

void FieldListView::keyPressEvent(QKeyEvent* event) {
  // In a table Home and End keep to the row; in this list of rows they mean its ends.
  if ((event->key() == Qt::Key_Home || event->key() == Qt::Key_End) &&
      !(event->modifiers() & Qt::ControlModifier)) {
    QKeyEvent toEnd(event->type(), event->key(), event->modifiers() | Qt::ControlModifier,
                    event->text(), event->isAutoRepeat(), ushort(event->count()));
    QTableView::keyPressEvent(&toEnd);
    event->setAccepted(toEnd.isAccepted());
    return;
  }
  QTableView::keyPressEvent(event);
}

void FieldListView::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  FitColumns();
}
