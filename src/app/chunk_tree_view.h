// The chunk tree's view. Typing selects the next shown node whose text starts with what
// was typed, looking at a bounded number of rows per key press, so that a list of
// millions of expanded chunks never holds a key up.
#pragma once

#include <QElapsedTimer>
#include <QTreeView>

class ChunkTreeView final : public QTreeView {
 public:
  using QTreeView::QTreeView;

  static constexpr int kMaxSearchRows = 10000;
  void keyboardSearch(const QString& search) override;

  // The row shown below `index` (into expanded lists, out of finished ones), wrapping from
  // the last row to the first.
  QModelIndex NextShown(const QModelIndex& index) const;

 private:
  QString typed_;
  QElapsedTimer sinceKey_;
};
