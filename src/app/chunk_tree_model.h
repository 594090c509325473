// The tree's model: reads the flat chunk store, so that a file of a million chunks
// needs no object per node. Display text is the node text; UserRole the header offset.
// A chunk that runs past the end of the file has a warning icon and a tooltip saying how
// much of it the file holds.
//
// A list of more children than kMaxListRows hands the view a window of that many of them,
// so that expanding a list of millions lays out a bounded number of rows; the window
// moves over the list as the view asks (MoveWindow, Reveal).
#pragma once

#include <QAbstractItemModel>
#include <memory>
#include <unordered_map>

#include "inspector/document.h"
#include "riff/chunk_tree.h"

class ChunkTreeModel final : public QAbstractItemModel {
 public:
  using QAbstractItemModel::QAbstractItemModel;

  // The most children of one list the view is handed at a time.
  static constexpr uint32_t kMaxListRows = 1u << 16;
  void setMaxListRows(uint32_t rows) { maxListRows_ = rows < 8 ? 8 : rows; }
  uint32_t maxListRows() const { return maxListRows_; }

  // Shows the chunks of `document` (null clears the view).
  void SetDocument(std::shared_ptr<const inspector::Document> document);
  const std::shared_ptr<const inspector::Document>& document() const { return document_; }
  const riff::ChunkTree& tree() const { return document_ ? document_->tree() : kEmpty; }
  // The store's index of the node behind a model index.
  static int32_t NodeOf(const QModelIndex& index) {
    return static_cast<int32_t>(index.internalId());
  }
  // The model index of a node of the store; invalid for -1 and for a node outside the
  // window of rows of one of its lists.
  // True when the node lies more than `levels` levels deep (root-level nodes lie one deep).
  bool DeeperThan(int32_t node, uint32_t levels) const;
  QModelIndex IndexOf(int32_t node) const;
  // Moves the windows of the node's lists so that it is shown, and returns its index.
  QModelIndex Reveal(int32_t node);

  // The child (list row) shown as row 0 under `parent`, and how many rows follow it.
  uint32_t FirstShown(int32_t parent) const;
  uint32_t ShownCount(int32_t parent) const;
  // Moves the window of `parent`'s children to start at `first` (kept within the list).
  // Rows leaving it are removed from the view and those entering it inserted, so that the
  // view keeps its other rows, expanded lists and current row. Returns how far it moved.
  int64_t MoveWindow(int32_t parent, int64_t first);

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  struct Window {
    uint32_t first = 0;
    uint32_t count = 0;
  };
  Window WindowOf(int32_t parent) const;

  static const riff::ChunkTree kEmpty;
  std::shared_ptr<const inspector::Document> document_;
  uint32_t maxListRows_ = kMaxListRows;
  // Lists whose window does not start at their first child, or is being moved.
  std::unordered_map<int32_t, Window> windows_;
  mutable bool failureReported_ = false;  // a row's text failed since the last document
};
