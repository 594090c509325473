// The chunk tree's view. Typing selects the next shown node whose text starts with what
// was typed, looking at a bounded number of rows per key press, so that a list of
// millions of expanded chunks never holds a key up.
//
// A long list shows a window of its children (see ChunkTreeModel). The view moves that
// window by half when a shown row comes near either end of it: as it is scrolled, and
// before a key moves the current row. End and Home reach the true last and first rows.
#pragma once

#include <QElapsedTimer>
#include <QTreeView>

class ChunkTreeView final : public QTreeView {
 public:
  explicit ChunkTreeView(QWidget* parent = nullptr);

  static constexpr int kMaxSearchRows = 10000;
  void keyboardSearch(const QString& search) override;

  // The row shown below `index` (into expanded lists, out of finished ones), wrapping from
  // the last row to the first.
  QModelIndex NextShown(const QModelIndex& index) const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void verticalScrollbarValueChanged(int value) override;
  void resizeEvent(QResizeEvent* event) override;

 public:
  // Lines the windows up with the rows in sight; for after a list opens.
  void Aligned();

 private:
  // Moves the window of the first list around `shown` (or one of its lists) that it
  // comes near the end of, keeping the current row inside it. True when one moved.
  bool Slide(const QModelIndex& shown);
  // Open lists in sight show their first children below them, and the rows before a row
  // in sight are the last children of the list above it.
  void AlignShownWindows();
  // `first` moved as little as keeps the current node in `parent`'s window.
  int64_t PinnedFirst(int32_t parent, int64_t first) const;
  // Moves the window of `parent`'s children to `first`, keeping `anchor` where it is.
  void Move(int32_t parent, int64_t first, const QModelIndex& anchor);
  // The windows along the last shown rows move to their lists' ends.
  void WindowsToEnd();
  bool sliding_ = false;
  bool alignPending_ = false;

  QString typed_;
  QElapsedTimer sinceKey_;
};
