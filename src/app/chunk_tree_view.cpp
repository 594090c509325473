#include "app/chunk_tree_view.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include "app/chunk_tree_model.h"

namespace {

ChunkTreeModel* Windowed(QAbstractItemModel* model) {
  return dynamic_cast<ChunkTreeModel*>(model);
}

int32_t NodeOrTop(const QModelIndex& index) {
  return index.isValid() ? ChunkTreeModel::NodeOf(index) : riff::kNoParent;
}

// The list row under `parent` of the current node or the list holding it; -1: none.
int64_t RowOfCurrentUnder(const ChunkTreeModel& model, const QModelIndex& current, int32_t parent) {
  for (QModelIndex at = current; at.isValid(); at = at.parent())
    if (NodeOrTop(at.parent()) == parent)
      return static_cast<int64_t>(model.FirstShown(parent)) + at.row();
  return -1;
}

}  // namespace

ChunkTreeView::ChunkTreeView(QWidget* parent) : QTreeView(parent) {
  // Once for any number of lists opened in one go ("*" opens many).
  connect(this, &QTreeView::expanded, this, [this] {
    if (alignPending_) return;
    alignPending_ = true;
    QTimer::singleShot(0, this, [this] {
      alignPending_ = false;
      Aligned();
    });
  });
}

void ChunkTreeView::keyPressEvent(QKeyEvent* event) {
  ChunkTreeModel* rows = Windowed(model());
  if (rows && !sliding_) {
    sliding_ = true;
    if (event->key() == Qt::Key_End) {
      WindowsToEnd();
    } else if (event->key() == Qt::Key_Home) {
      Move(riff::kNoParent, 0, {});
    } else if (currentIndex().isValid()) {
      Slide(currentIndex());  // room for the key to move within the window
      AlignShownWindows();
    }
    sliding_ = false;
  }
  QTreeView::keyPressEvent(event);
}

void ChunkTreeView::resizeEvent(QResizeEvent* event) {
  QTreeView::resizeEvent(event);
  // The one column is as wide as its widest row, but never narrower than the pane, so a
  // selected row is marked across the whole pane.
  header()->setMinimumSectionSize(viewport()->width());
}

void ChunkTreeView::verticalScrollbarValueChanged(int value) {
  QTreeView::verticalScrollbarValueChanged(value);
  if (sliding_ || !Windowed(model())) return;
  sliding_ = true;
  const int bottom = viewport()->height() - 1;
  if (!Slide(indexAt(QPoint(0, bottom)))) Slide(indexAt(QPoint(0, 0)));
  AlignShownWindows();
  sliding_ = false;
}

void ChunkTreeView::Aligned() {
  if (sliding_ || !Windowed(model())) return;
  sliding_ = true;
  AlignShownWindows();
  sliding_ = false;
}

int64_t ChunkTreeView::PinnedFirst(int32_t parent, int64_t first) const {
  const ChunkTreeModel& rows = *Windowed(model());
  const int64_t count = rows.ShownCount(parent);
  if (const int64_t current = RowOfCurrentUnder(rows, currentIndex(), parent); current >= 0)
    return std::clamp(first, current - count + 1, current);
  return first;
}

bool ChunkTreeView::Slide(const QModelIndex& shown) {
  ChunkTreeModel& rows = *Windowed(model());
  // Closer than this to an end of its window, a row moves the window by half. Kept well
  // under a quarter of the window, so that a move never brings the other end near, and
  // more than a page, so that PageUp and PageDown never step past the window's ends.
  const int page = viewport()->height() / std::max(fontMetrics().height(), 1) + 1;
  const uint32_t margin = std::max(rows.maxListRows() / 8, static_cast<uint32_t>(page));
  for (QModelIndex at = shown; at.isValid(); at = at.parent()) {
    const int32_t parent = NodeOrTop(at.parent());
    const uint32_t first = rows.FirstShown(parent), count = rows.ShownCount(parent);
    const uint32_t all = rows.tree().ChildCount(parent);
    if (all <= count) continue;
    int64_t target = first;
    if (static_cast<uint32_t>(at.row()) + margin >= count && first + count < all)
      target = static_cast<int64_t>(first) + count / 2;
    else if (static_cast<uint32_t>(at.row()) < margin && first > 0)
      target = static_cast<int64_t>(first) - count / 2;
    else
      continue;
    // Scrolling never takes the selected node out of the rows shown: that would select
    // another one.
    target = PinnedFirst(parent, target);
    if (target == first) continue;
    Move(parent, target, indexAt(QPoint(0, 0)));
    return true;
  }
  return false;
}

void ChunkTreeView::AlignShownWindows() {
  ChunkTreeModel& rows = *Windowed(model());
  // Rows in sight follow each other as in the file: an open list in sight shows its first
  // children below it, and a row in sight has the last children of the list before it
  // above it.
  const int height = viewport()->height();
  QModelIndex at = indexAt(QPoint(0, 0));
  for (int looked = 0; at.isValid() && looked < 1000; ++looked) {
    if (visualRect(at).top() >= height) break;
    const int32_t node = ChunkTreeModel::NodeOf(at);
    if (isExpanded(at) && rows.FirstShown(node) > 0) Move(node, PinnedFirst(node, 0), at);
    if (at.row() > 0) {
      QModelIndex above = rows.index(at.row() - 1, 0, at.parent());
      while (above.isValid() && isExpanded(above)) {
        const int32_t list = ChunkTreeModel::NodeOf(above);
        const int64_t all = rows.tree().ChildCount(list);
        if (rows.FirstShown(list) + rows.ShownCount(list) < all)
          Move(list, PinnedFirst(list, all), at);
        const int count = static_cast<int>(rows.ShownCount(list));
        above = count > 0 ? rows.index(count - 1, 0, rows.IndexOf(list)) : QModelIndex();
      }
    }
    at = indexBelow(at);
  }
}

void ChunkTreeView::Move(int32_t parent, int64_t first, const QModelIndex& anchor) {
  ChunkTreeModel& rows = *Windowed(model());
  // The anchor row stays where it is on the screen.
  const int32_t anchorNode = anchor.isValid() ? ChunkTreeModel::NodeOf(anchor) : riff::kNoParent;
  const int anchorTop = anchor.isValid() ? visualRect(anchor).top() : 0;
  if (rows.MoveWindow(parent, first) == 0) return;
  const QModelIndex again = anchorNode >= 0 ? rows.IndexOf(anchorNode) : QModelIndex();
  if (!again.isValid()) {
    if (currentIndex().isValid()) scrollTo(currentIndex());
    return;
  }
  scrollTo(again);  // lays the rows out
  const int moved = visualRect(again).top() - anchorTop;
  if (moved == 0) return;
  QScrollBar* bar = verticalScrollBar();
  if (verticalScrollMode() == ScrollPerPixel) {
    bar->setValue(bar->value() + moved);
  } else {
    const int row = std::max(visualRect(again).height(), 1);
    bar->setValue(bar->value() + moved / row);
  }
}

void ChunkTreeView::WindowsToEnd() {
  ChunkTreeModel& rows = *Windowed(model());
  for (int32_t parent = riff::kNoParent;;) {
    Move(parent, static_cast<int64_t>(rows.tree().ChildCount(parent)), {});
    const uint32_t count = rows.ShownCount(parent);
    if (count == 0) return;
    const QModelIndex at = parent == riff::kNoParent ? QModelIndex() : rows.IndexOf(parent);
    const QModelIndex last = rows.index(static_cast<int>(count) - 1, 0, at);
    if (!isExpanded(last)) return;
    parent = ChunkTreeModel::NodeOf(last);
  }
}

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
