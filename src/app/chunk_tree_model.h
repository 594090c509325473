// The tree's model: reads the flat chunk store, so that a file of a million chunks
// needs no object per node. Display text is the node text; UserRole the header offset.
// A chunk that runs past the end of the file has a warning icon and a tooltip saying how
// much of it the file holds.
#pragma once

#include <QAbstractItemModel>
#include <memory>

#include "inspector/document.h"
#include "riff/chunk_tree.h"

class ChunkTreeModel final : public QAbstractItemModel {
 public:
  using QAbstractItemModel::QAbstractItemModel;

  // Shows the chunks of `document` (null clears the view).
  void SetDocument(std::shared_ptr<const inspector::Document> document);
  const std::shared_ptr<const inspector::Document>& document() const { return document_; }
  const riff::ChunkTree& tree() const { return document_ ? document_->tree() : kEmpty; }
  // The store's index of the node behind a model index.
  static int32_t NodeOf(const QModelIndex& index) { return int32_t(index.internalId()); }
  // The model index of a node of the store; invalid for -1.
  QModelIndex IndexOfNode(int32_t node) const;
  // True when the node lies more than `levels` levels deep (root-level nodes lie one deep).
  bool DeeperThan(int32_t node, uint32_t levels) const;
  // The model index of a node of the store.
  QModelIndex IndexOf(int32_t node) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  static const riff::ChunkTree kEmpty;
  std::shared_ptr<const inspector::Document> document_;
  mutable bool failureReported_ = false;  // a row's text failed since the last document
};
