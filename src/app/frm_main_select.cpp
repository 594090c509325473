// Selecting bytes in the dump: the mouse, Shift and the arrow keys, Ctrl+A; the values at
// the cursor in the status bar; copying the selection.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QStatusBar>

#include "app/frm_main.h"
#include "hexview/paint_box.h"
#include "search/byte_text.h"

namespace {

// Copies above this many bytes are asked for first.
constexpr uint64_t kAskAboveBytes = uint64_t(16) << 20;

}  // namespace

void TFrmMain::ResetDumpSelection() {
  const uint64_t begin = chunkPos + 8;
  const uint64_t fileSize = hFile ? hFile->Size() : 0;
  // Only bytes the file holds can be selected, whatever the size field claims.
  const uint64_t end = begin >= fileSize ? begin : std::min(begin + chunkSize, fileSize);
  dumpSelection.Reset(begin, end);
  statusValues->clear();
}

void TFrmMain::ClearDumpSelection() {
  dumpSelection.Reset(0, 0);
  if (statusValues) statusValues->clear();
}

std::optional<uint64_t> TFrmMain::DumpCursor() const {
  if (!dumpSelection.active()) return std::nullopt;
  return dumpSelection.cursor();
}

void TFrmMain::SelectDumpBytes(uint64_t offset, uint64_t length) {
  if (hexView->isHidden() || length == 0) return;
  if (offset < dumpSelection.begin() || offset >= dumpSelection.end()) return;
  dumpSelection.Place(offset, false);
  dumpSelection.Place(offset + length - 1, true);
  // The first byte's line is shown, and the selection starts there.
  dumpSelection.Place(offset + length - 1, false);
  dumpSelection.Place(offset, true);
  ScrollDumpToCursor();
  ShowSelectionStatus();
}

void TFrmMain::ScrollDumpToCursor() {
  if (layout.cols <= 0) return;
  const uint64_t line = (dumpSelection.cursor() - dumpSelection.begin()) / uint64_t(layout.cols);
  const uint64_t rows = uint64_t(std::max(layout.rows, 1));
  if (line < layout.firstLine) {
    layout.firstLine = line;
  } else if (line >= layout.firstLine + rows) {
    layout.firstLine = std::min(line - rows + 1, layout.maxLine);
  }
  ApplyBar();
  hexView->update();
}

std::optional<uint64_t> TFrmMain::DumpByteAt(const QPoint& point) const {
  if (layout.cols <= 0 || cell.charWidth == 0 || cell.lineHeight <= 0) return std::nullopt;
  const int y = point.y() - hexview::kTextTop;
  const int64_t row = y < 0 ? -1 : y / cell.lineHeight;
  const int32_t column = (point.x() - hexview::kTextLeft) / cell.charWidth;
  std::optional<int32_t> index = hexview::ByteAtColumn(layout.cols, column);
  if (!index) {
    // Left of the bytes: the line's first; right of them: its last.
    if (column < 10)
      index = 0;
    else if (column >= hexview::LineLength(layout.cols) - layout.cols)
      index = layout.cols - 1;
    else
      return std::nullopt;  // between two triples
  }
  const int64_t line = int64_t(layout.firstLine) + row;
  if (line < 0) return dumpSelection.begin();
  return dumpSelection.begin() + uint64_t(line) * uint64_t(layout.cols) + uint64_t(*index);
}

bool TFrmMain::DumpMouse(QMouseEvent* mouse) {
  const bool press = mouse->type() == QEvent::MouseButtonPress;
  if (press && mouse->button() != Qt::LeftButton) return false;
  if (!press && !(mouse->buttons() & Qt::LeftButton)) return false;
  const auto at = DumpByteAt(mouse->position().toPoint());
  if (!at) return true;
  dumpSelection.Place(*at, !press || (mouse->modifiers() & Qt::ShiftModifier));
  hexView->setFocus(Qt::MouseFocusReason);
  ScrollDumpToCursor();
  ShowSelectionStatus();
  return true;
}

bool TFrmMain::DumpKey(QKeyEvent* key) {
  if (dumpSelection.end() == dumpSelection.begin() || layout.cols <= 0) return false;
  const bool extend = key->modifiers() & Qt::ShiftModifier;
  const int64_t cols = layout.cols, page = cols * std::max(layout.rows, 1);
  int64_t delta = 0;
  switch (key->key()) {
    case Qt::Key_Left:
      delta = -1;
      break;
    case Qt::Key_Right:
      delta = 1;
      break;
    case Qt::Key_Up:
      delta = -cols;
      break;
    case Qt::Key_Down:
      delta = cols;
      break;
    case Qt::Key_PageUp:
      delta = -page;
      break;
    case Qt::Key_PageDown:
      delta = page;
      break;
    case Qt::Key_Home:
      delta = key->modifiers() & Qt::ControlModifier
                  ? INT64_MIN
                  : -int64_t((dumpSelection.cursor() - dumpSelection.begin()) % uint64_t(cols));
      break;
    case Qt::Key_End:
      delta = key->modifiers() & Qt::ControlModifier
                  ? INT64_MAX
                  : cols - 1 -
                        int64_t((dumpSelection.cursor() - dumpSelection.begin()) % uint64_t(cols));
      break;
    default:
      return false;
  }
  if (!dumpSelection.active()) {
    dumpSelection.Place(dumpSelection.begin(), false);
    if (delta > 0) delta = 0;  // the first key shows the cursor on the first byte
  }
  dumpSelection.Move(delta, extend);
  ScrollDumpToCursor();
  ShowSelectionStatus();
  return true;
}

void TFrmMain::itmSelectAllClick() {
  if (hexView->isHidden()) return;
  dumpSelection.SelectAll();
  hexView->update();
  ShowSelectionStatus();
}

void TFrmMain::ShowSelectionStatus() {
  hexView->update();
  if (!dumpSelection.active() || !hFile) return statusValues->clear();
  uint8_t bytes[8] = {};
  const uint64_t cursor = dumpSelection.cursor();
  const size_t want = size_t(std::min<uint64_t>(8, dumpSelection.end() - cursor));
  const size_t got = hFile->ReadAt(cursor, bytes, want);
  const uint64_t first = dumpSelection.first();
  statusValues->setText(QString("Offset %1 (0x%2), %3 bytes  |  ")
                            .arg(first)
                            .arg(QString::number(first, 16).toUpper())
                            .arg(dumpSelection.length()) +
                        QString::fromStdString(search::CursorValues(bytes, got)));
}

void TFrmMain::itmCopyHexClick() {
  CopyDumpSelection(false);
}

void TFrmMain::itmCopyTextClick() {
  CopyDumpSelection(true);
}

void TFrmMain::CopyDumpSelection(bool asText) {
  const uint64_t length = dumpSelection.length();
  if (length == 0 || !hFile) return;
  if (length > kAskAboveBytes) {
    QMessageBox ask(QMessageBox::Question, "Copy",
                    QString("Copy %1 bytes to the clipboard? This needs about %2 MiB of memory.")
                        .arg(length)
                        .arg((length * (asText ? 4 : 3) + length) >> 20),
                    QMessageBox::Yes | QMessageBox::No, this);
    ask.setObjectName("askCopy");
    ask.setDefaultButton(QMessageBox::No);
    if (ask.exec() != QMessageBox::Yes) return;
  }
  try {
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    const size_t got = hFile->ReadAt(dumpSelection.first(), bytes.data(), bytes.size());
    const std::string text =
        asText ? search::EscapedBytes(bytes.data(), got) : search::HexPairs(bytes.data(), got);
    QGuiApplication::clipboard()->setText(QString::fromLatin1(text.data(), qsizetype(text.size())));
    statusWork->setText(QString("Copied %1 bytes.").arg(got));
  } catch (const std::bad_alloc&) {
    ShowError("There is not enough memory to copy the selection.");
  }
}
