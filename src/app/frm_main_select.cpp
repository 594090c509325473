// The dump's byte selection as the window shows it: the values at the cursor in the status
// bar, Select Chunk Data, and copying the selection. The dump widget owns the selection.
#include <QAction>
#include <QClipboard>
#include <QDockWidget>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>

#include "app/byte_count.h"
#include "app/frm_main.h"
#include "app/values_pane.h"
#include "hexview/hex_view.h"
#include "inspector/document.h"
#include "search/byte_text.h"
#include "search/cursor_values.h"

namespace {

// Copies above this many bytes are asked for first.
constexpr uint64_t kAskAboveBytes = uint64_t{16} << 20;

}  // namespace

void TFrmMain::SelectDumpBytes(uint64_t offset, uint64_t length) {
  if (hexView->isHidden()) return;
  hexView->Select(offset, length);
}

void TFrmMain::itmSelectAllClick() {
  if (!hexView->isHidden()) hexView->SelectAll();
}

void TFrmMain::ShowSelectionStatus() {
  const hexview::ByteSelection& selection = hexView->selection();
  const auto& shown = hexView->document();
  if (!selection.active() || !shown) {
    pnlValues->Clear();
    return statusValues->clear();
  }
  // One short line: where the cursor is and how much is selected; the values read at the
  // cursor are in View > Values.
  const uint64_t cursor = selection.cursor();
  statusValues->setText(QString("Cursor at %1 (0x%2), %3 selected")
                            .arg(cursor)
                            .arg(QString::number(cursor, 16).toUpper())
                            .arg(ByteCount(selection.length())));
  if (dockValues->isHidden()) return;
  std::vector<uint8_t> bytes(
      static_cast<size_t>(std::min<uint64_t>(search::kCursorTextBytes, selection.end() - cursor)));
  bytes.resize(shown->file().ReadAt(cursor, bytes.data(), bytes.size()));
  pnlValues->Show(bytes, cursor, selection.first(), selection.length());
}

void TFrmMain::itmCopyHexClick() {
  CopyDumpSelection(false);
}

void TFrmMain::itmCopyTextClick() {
  CopyDumpSelection(true);
}

void TFrmMain::CopyDumpSelection(bool asText) {
  const hexview::ByteSelection& selection = hexView->selection();
  const auto shown = hexView->document();
  const uint64_t length = selection.length();
  if (length == 0 || !shown) return;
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
    const size_t got = shown->file().ReadAt(selection.first(), bytes.data(), bytes.size());
    // The clipboard keeps what it held unless every selected byte could be read.
    if (got < length) {
      ShowError("The selected bytes could not be read from the file. Nothing was copied.");
      return;
    }
    const std::string text =
        asText ? search::EscapedBytes(bytes.data(), got) : search::HexPairs(bytes.data(), got);
    QGuiApplication::clipboard()->setText(
        QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    SayWork("Copied " + ByteCount(got) + ".");
  } catch (const std::bad_alloc&) {
    ShowError("There is not enough memory to copy the selection.");
  }
}
