// The file map: the whole shown file in one strip, drawn to scale, one band per nesting
// level, each chunk coloured by its kind. Marks show the walk's problems, an outline in the
// text colour the selected chunk, a bar in the highlight colour along the bottom the bytes
// the dump shows. Hovering names the
// chunk under the mouse; a click or the arrow keys choose a chunk (chunkChosen).
#pragma once

#include <QColor>
#include <QWidget>
#include <memory>

#include "preview/file_map.h"

namespace inspector {
class Document;
}

class FileMapView final : public QWidget {
  Q_OBJECT

 public:
  // Levels drawn; chunks deeper than this are left to the lowest band.
  static constexpr int kMaxBands = 6;

  explicit FileMapView(QWidget* parent = nullptr);

  // Shows `document`'s chunks (null: an empty strip).
  void SetDocument(std::shared_ptr<const inspector::Document> document);
  // Outlines a node of the store; preview::kNoChunk: none.
  void SetSelected(int32_t node);
  int32_t selected() const { return selected_; }
  // The bytes the dump shows; a length of 0: none.
  void SetVisibleRange(uint64_t offset, uint64_t length);

  // The colour of a kind of chunk; problem marks are kProblemColor.
  static QColor KindColor(preview::ChunkKind kind);
  static const QColor kProblemColor;

  // The layout as drawn at the present width.
  const preview::FileMap& map() const { return map_; }
  // Where band `band` is drawn, and where the problem marks and the dump's bar are.
  QRect BandRect(int band) const;
  QRect MarkRect() const;
  QRect VisibleBarRect() const;
  // The chunk under a point of the widget, and the text its tooltip shows.
  int32_t ChunkAt(const QPoint& point) const;
  QString ChunkToolTip(int32_t node) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void chunkChosen(qint32 node);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Relayout();
  int BandHeight() const;
  int BandOf(int32_t node) const;
  void DrawBands(QPainter& painter) const;
  void DrawMarks(QPainter& painter) const;

  std::shared_ptr<const inspector::Document> document_;
  preview::FileMap map_;
  int32_t selected_ = preview::kNoChunk;
  uint64_t visibleOffset_ = 0;
  uint64_t visibleLength_ = 0;
};
