// File > Save Chunk Data As...: the selected chunk's data (with its header if asked) or
// the dump's byte selection, written off the window's thread.
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QTreeView>
#include <cstring>

#include "app/background_job.h"
#include "app/byte_count.h"
#include "app/chunk_tree_model.h"
#include "app/frm_main.h"
#include "hexview/hex_view.h"
#include "inspector/document.h"
#include "riff/fourcc.h"
#include "search/chunk_at.h"
#include "search/export_writer.h"

// Builds the Save dialog once. Its two check boxes go below the dialog's own rows, each spanning
// the full width, because a column span of -1 reaches the right edge. They are added only when the
// layout is a QGridLayout. itmSaveClick sets and reads them on each use.
void TFrmMain::BuildSaveDialog() {
  dlgSave = new QFileDialog(this, "Save Chunk Data As");
  dlgSave->setObjectName("dlgSave");
  dlgSave->setAcceptMode(QFileDialog::AcceptSave);
  dlgSave->setFileMode(QFileDialog::AnyFile);
  // Qt's own dialog, so that the two choices can stand in it.
  dlgSave->setOption(QFileDialog::DontUseNativeDialog);
  chkSaveHeader = new QCheckBox("Include the chunk header", dlgSave);
  chkSaveHeader->setObjectName("chkSaveHeader");
  chkSaveSelection = new QCheckBox("Only the selected bytes", dlgSave);
  chkSaveSelection->setObjectName("chkSaveSelection");
  if (auto* grid = qobject_cast<QGridLayout*>(dlgSave->layout())) {
    const int row = grid->rowCount();
    grid->addWidget(chkSaveHeader, row, 0, 1, -1);
    grid->addWidget(chkSaveSelection, row + 1, 0, 1, -1);
  }
}

// Ignores the command when no file is open, no node is selected or a search or save is running.
// "Only the selected bytes" can be chosen only while the dump is shown and has an active
// selection.
void TFrmMain::itmSaveClick() {
  const QModelIndex node = SelectedNode();
  if (!document() || !node.isValid() || job->running()) return;
  const bool selection = !hexView->isHidden() && hexView->selection().active();
  chkSaveSelection->setEnabled(selection);
  // A cursor alone (one byte, as after Go to) is no choice of bytes to save: the whole
  // chunk is, unless more than one byte is selected.
  chkSaveSelection->setChecked(selection && hexView->selection().length() > 1);
  if (!openDir.isEmpty()) dlgSave->setDirectory(openDir);
  if (dlgSave->exec() != QDialog::Accepted || dlgSave->selectedFiles().isEmpty()) return;
  // The selection box wins over the header box. The header box counts only when the whole chunk is
  // saved.
  SaveChunkData(dlgSave->selectedFiles().first(),
                chkSaveSelection->isChecked() ? SaveWhat::kSelection
                : chkSaveHeader->isChecked()  ? SaveWhat::kChunkWithHeader
                                              : SaveWhat::kChunkData);
}

// Returns false when nothing is started. True means only that the save began; its outcome is
// reported by the done callback, in the status bar or in an error box.
bool TFrmMain::SaveChunkData(const QString& path, SaveWhat what) {
  const QModelIndex node = SelectedNode();
  const std::shared_ptr<const inspector::Document> shown = document();
  if (!shown || !node.isValid() || job->running()) return false;
  // Only a file-backed source can be saved from, since the identity check below needs its
  // descriptor.
  const auto* file = dynamic_cast<const riff::FileSource*>(&shown->file());
  if (!file) return false;
  uint64_t from = 0, length = 0;
  if (what == SaveWhat::kSelection) {
    if (hexView->isHidden() || !hexView->selection().active()) return false;
    from = hexView->selection().first();
    length = hexView->selection().length();
  } else {
    // The chunk's byte range, taking in its header only for kChunkWithHeader.
    const search::ByteRange bytes = search::ChunkBytes(model_->tree(), ChunkTreeModel::NodeOf(node),
                                                       what == SaveWhat::kChunkWithHeader);
    from = bytes.from;
    length = bytes.length;
  }
  // Refuses to write over the file being shown: the target's device and inode are compared with
  // the open descriptor's. When either identity is unknown this check is skipped, and the identity
  // is still passed on to ExportBytes.
  const search::FileIdentity identity = search::IdentityOfDescriptor(file->descriptor());
  const std::string target = QFile::encodeName(path).toStdString();
  if (const search::FileIdentity there = search::IdentityOfPath(target);
      there.known && identity.known && there.device == identity.device &&
      there.inode == identity.inode) {
    ShowError(search::ExportOutcomeText(search::ExportOutcome::kShownFile));
    return false;
  }
  // Shared, so the worker can write the outcome and the error number and the done callback can
  // read them after. A reason of 0 means the system gave none, so no strerror text is added.
  auto outcome = std::make_shared<search::ExportOutcome>(search::ExportOutcome::kWritten);
  auto reason = std::make_shared<int>(0);
  return StartJob(
      "Saving", length,
      [shown, from, length, target, identity, outcome, reason](search::Control& c) {
        *outcome = search::ExportBytes(shown->file(), from, length, target, identity, c,
                                       search::kExportBlock, reason.get());
      },
      [this, outcome, reason, path, length] {
        if (*outcome == search::ExportOutcome::kWritten) {
          SayWork("Saved " + ByteCount(length) + " to " + path + ".");
        } else if (*outcome == search::ExportOutcome::kCancelled) {
          SayWork("Saving cancelled; nothing was saved.");
        } else {
          // The progress text goes, since the failure is shown in a dialog instead.
          statusWork->clear();
          // The file, and what the system said of it.
          QString details = path;
          if (*reason != 0) details += ": " + QString::fromLocal8Bit(std::strerror(*reason));
          ShowError(search::ExportOutcomeText(*outcome), details);
        }
      });
}
