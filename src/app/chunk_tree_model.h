// The tree's model: reads the flat chunk store, so that a file of a million chunks
// needs no object per node. Display text is the node text; UserRole the header offset.
#pragma once

#include <QAbstractItemModel>

#include "riff/chunk_tree.h"

class ChunkTreeModel final : public QAbstractItemModel {
 public:
  using QAbstractItemModel::QAbstractItemModel;

  // Replaces the shown tree (an empty tree clears the view).
  void SetTree(riff::ChunkTree tree);
  const riff::ChunkTree& tree() const { return tree_; }
  // The store's index of the node behind a model index.
  static int32_t NodeOf(const QModelIndex& index) { return int32_t(index.internalId()); }
  // True when the node lies more than `levels` levels deep (root-level nodes lie one deep).
  bool DeeperThan(int32_t node, uint32_t levels) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  riff::ChunkTree tree_;
};
