// The dump: a widget that shows a byte range of an opened file as hexadecimal lines. It
// owns its layout, its scroll bar, the wheel and its painting; the window hands it a
// document and a range and leaves the rest to it.
#pragma once

#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hexview/byte_selection.h"
#include "hexview/glyph_cells.h"
#include "hexview/hex_layout.h"

class QScrollBar;

namespace inspector {
class Document;
}

namespace hexview {

class HexView final : public QWidget {
  Q_OBJECT

 public:
  explicit HexView(QWidget* parent = nullptr);
  ~HexView() override;

  // Shows `length` bytes of the document's file from `firstByte` on, from the first line.
  // Line offsets count from `firstByte`.
  void SetRange(std::shared_ptr<const inspector::Document> document, uint64_t firstByte,
                uint32_t length);
  // The same for a chunk of a 64-bit size of which the file may hold only `inFile` bytes:
  // the dump then stops there with a line that says so.
  void SetRange(std::shared_ptr<const inspector::Document> document, uint64_t firstByte,
                uint64_t length, std::optional<uint64_t> inFile);
  // Shows nothing: the frame only.
  void Clear();
  const std::shared_ptr<const inspector::Document>& document() const { return document_; }
  uint64_t firstByte() const { return firstByte_; }
  // The data's size, and of it the bytes that the file holds and the dump shows.
  uint64_t length() const { return length_; }
  uint64_t shownLength() const { return shown_; }

  // The font the lines are drawn in; `showHigh`: bytes 0x80..0xFF show as Windows-1252.
  void SetDumpFont(const QFont& font, bool showHigh);
  bool showHigh() const { return showHigh_; }
  const CellMetrics& cell() const { return glyphs_.cell(); }
  const DumpLayout& layout() const { return layout_; }
  QScrollBar* bar() const { return bar_; }

  // Scrolls so that the line holding the byte at `fileOffset` comes first on screen, or
  // as near to first as the end of the range allows. Offsets outside the range are ignored.
  void ScrollToOffset(uint64_t fileOffset);
  // The file offset of the first byte on screen.
  uint64_t FirstShownOffset() const;
  // Marks `length` bytes from `fileOffset` (0: no mark) with the palette's highlight.
  void SetHighlight(uint64_t fileOffset, uint64_t length);
  uint64_t highlightOffset() const { return highlightOffset_; }
  uint64_t highlightLength() const { return highlightLength_; }

  // The lines on screen, top to bottom, as they read; the screen shows as much of each as
  // fits left of the scroll bar.
  QStringList VisibleLines() const;

  // The bytes selected with the mouse and the keys, shown with the highlight. Selecting
  // scrolls the cursor's line into view.
  const ByteSelection& selection() const { return selection_; }
  void Select(uint64_t fileOffset, uint64_t length);
  void SelectAll();
  // The byte under a point of the widget; none between two triples or without a layout.
  std::optional<uint64_t> ByteAt(const QPoint& point) const;

 signals:
  // The selection or its cursor changed, or went with a new range.
  void selectionChanged();
  // The first line on screen changed, by the bar, the wheel, the keys or a new layout.
  void scrolled(quint64 firstLine);
  // Bytes per line or lines on screen changed.
  void layoutChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  // The 8-bit lines on screen, read from the file.
  std::vector<std::string> ShownLines() const;
  void Relayout(bool afresh);
  // Up, Down, Page Up, Page Down, Home and End without modifiers scroll as the bar's own
  // steps do; false for any other key.
  bool ScrollByKey(QKeyEvent* key);
  void ApplyBar();
  void BarMoved(int value);
  void DrawFrame(QPainter& canvas) const;
  // Characters of a line that fit whole left of the scroll bar's place.
  size_t CharsThatFit() const;
  void AnnounceLines();
  void DrawHighlight(QPainter& canvas, const std::vector<std::string>& lines) const;
  // Marks the selection and brings its cursor on screen.
  void SelectionMoved();

  std::shared_ptr<const inspector::Document> document_;
  uint64_t firstByte_ = 0;
  uint64_t length_ = 0;
  uint64_t shown_ = 0;  // of length_, the bytes in the file: all that can be selected
  std::optional<uint64_t> inFile_;
  bool showHigh_ = false;
  GlyphCells glyphs_;
  DumpLayout layout_;
  BarScale barScale_;
  uint64_t highlightOffset_ = 0;
  uint64_t highlightLength_ = 0;
  QScrollBar* bar_ = nullptr;
  ByteSelection selection_;
};

}  // namespace hexview
