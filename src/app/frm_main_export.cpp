// File > Save Chunk Data As...: the selected chunk's data (with its header if asked) or
// the dump's byte selection, written off the window's thread.
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QTreeView>

#include "app/background_job.h"
#include "app/chunk_tree_model.h"
#include "app/frm_main.h"
#include "riff/fourcc.h"
#include "search/export_writer.h"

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

void TFrmMain::itmSaveClick() {
  const QModelIndex node = SelectedNode();
  if (!hFile || !node.isValid() || job->running()) return;
  const bool selection = DumpSelectionLength() > 0;
  chkSaveSelection->setEnabled(selection);
  chkSaveSelection->setChecked(selection);
  if (!openDir.isEmpty()) dlgSave->setDirectory(openDir);
  if (dlgSave->exec() != QDialog::Accepted || dlgSave->selectedFiles().isEmpty()) return;
  SaveChunkData(dlgSave->selectedFiles().first(),
                chkSaveSelection->isChecked() ? SaveWhat::kSelection
                : chkSaveHeader->isChecked()  ? SaveWhat::kChunkWithHeader
                                              : SaveWhat::kChunkData);
}

bool TFrmMain::SaveChunkData(const QString& path, SaveWhat what) {
  const QModelIndex node = SelectedNode();
  if (!hFile || !node.isValid() || job->running()) return false;
  uint64_t from = 0, length = 0;
  if (what == SaveWhat::kSelection) {
    from = DumpSelectionFirst();
    length = DumpSelectionLength();
    if (length == 0) return false;
  } else {
    const riff::ChunkNode& chunk = model_->tree().node(ChunkTreeModel::NodeOf(node));
    from = chunk.offset + (what == SaveWhat::kChunkWithHeader ? 0 : riff::kHeaderSize);
    length = uint64_t(chunk.size) + (what == SaveWhat::kChunkWithHeader ? riff::kHeaderSize : 0);
  }
  const search::FileIdentity shown = search::IdentityOfDescriptor(hFile->descriptor());
  const std::string target = QFile::encodeName(path).toStdString();
  if (const search::FileIdentity there = search::IdentityOfPath(target);
      there.known && shown.known && there.device == shown.device && there.inode == shown.inode) {
    ShowError(search::ExportOutcomeText(search::ExportOutcome::kShownFile));
    return false;
  }
  auto outcome = std::make_shared<search::ExportOutcome>(search::ExportOutcome::kWritten);
  riff::ByteSource* file = hFile.get();
  return StartJob(
      "Saving", length,
      [file, from, length, target, shown, outcome](search::Control& c) {
        *outcome = search::ExportBytes(*file, from, length, target, shown, c);
      },
      [this, outcome, path, length] {
        lastSaveOutcome = *outcome;
        if (*outcome == search::ExportOutcome::kWritten) {
          statusWork->setText(QString("Saved %1 bytes to %2.").arg(length).arg(path));
        } else if (*outcome == search::ExportOutcome::kCancelled) {
          statusWork->setText("Saving cancelled; nothing was saved.");
        } else {
          statusWork->clear();
          ShowError(search::ExportOutcomeText(*outcome));
        }
      });
}
