#include "app/chunk_tree_view.h"

#include <QApplication>

QModelIndex ChunkTreeView::NextShown(const QModelIndex& index) const {
  const QAbstractItemModel* m = model();
  if (!index.isValid()) return m->index(0, 0);
  if (isExpanded(index) && m->rowCount(index) > 0) return m->index(0, 0, index);
  for (QModelIndex at = index; at.isValid(); at = at.parent()) {
    const QModelIndex next = m->index(at.row() + 1, 0, at.parent());
    if (next.isValid()) return next;
  }
  return m->index(0, 0);
}

void ChunkTreeView::keyboardSearch(const QString& search) {
  if (!model() || search.isEmpty() || model()->rowCount() == 0) return;
  if (!sinceKey_.isValid() || sinceKey_.elapsed() > QApplication::keyboardInputInterval())
    typed_.clear();
  typed_ += search;
  sinceKey_.restart();

  // One letter typed again and again steps through the rows that start with it.
  QString wanted = typed_;
  const bool repeated = wanted.count(wanted.front()) == wanted.size();
  if (repeated) wanted = wanted.left(1);
  QModelIndex at = currentIndex().isValid() ? currentIndex() : model()->index(0, 0);
  if (repeated || !currentIndex().isValid()) at = currentIndex().isValid() ? NextShown(at) : at;
  for (int looked = 0; looked < kMaxSearchRows && at.isValid(); ++looked) {
    if (at.data().toString().startsWith(wanted, Qt::CaseInsensitive)) {
      selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
      scrollTo(at);
      return;
    }
    at = NextShown(at);
  }
}
