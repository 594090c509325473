// Opening a file: everything of the previous file goes, the new one is checked and walked.
#include <QFile>
#include <QLabel>
#include <QScrollBar>
#include <QStatusBar>
#include <QTreeView>
#include <QTreeWidget>

#include "app/chunk_tree_model.h"
#include "app/frm_main.h"
#include "descriptions/list_def_loader.h"
#include "hexview/paint_box.h"
#include "riff/header_check.h"
#include "riff/walk.h"

namespace {

// The directory of a path: up to and including its last separator; empty without one.
std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

void TFrmMain::OpenFile(const QString& path) {
  // Reset, always, before anything is opened.
  model_->SetTree({});
  statusText->clear();
  chkView->hide();
  hexView->show();
  chunkSize = 0;
  FormResize();
  hexView->update();
  for (QLabel* value : {lblFOfs, lblCOfs, lblSize, lblSub}) value->clear();
  defs.Clear();
  hFile.reset();

  // Open and check.
  const std::string localPath = QFile::encodeName(path).toStdString();
  hFile = riff::FileSource::Open(localPath);
  if (!hFile) {
    ShowError(riff::kErrorOpeningFile);
    return;
  }
  const riff::FileHeader header = riff::CheckHeader(*hFile);
  if (header.kind != riff::HeaderKind::kRiff) {
    if (header.kind != riff::HeaderKind::kTooShort) ShowError(riff::HeaderErrorText(header.kind));
    hFile.reset();
    return;
  }

  // Build the tree.
  fileDir = DirectoryOf(localPath);
  const descriptions::LookupDirs dirs{fileDir, appDir};
  riff::ChunkTree chunks;
  const riff::WalkResult walked =
      riff::ParseChunks(*hFile, 0, riff::TopLevelLength(header.size), chunks,
                        [&](uint32_t listType) { descriptions::OnListType(defs, listType, dirs); });
  chunkPos = walked.endPos;
  model_->SetTree(std::move(chunks));
  statusText->setText(path);
}
