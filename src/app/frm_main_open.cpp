// Opening a file: everything of the previous file goes, the new one is checked and walked.
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QTreeView>

#include "app/chunk_tree_model.h"
#include "app/field_list_model.h"
#include "app/frm_main.h"
#include "app/tavrel_application.h"
#include "hexview/paint_box.h"
#include "inspector/open_riff.h"

void TFrmMain::CloseFile() {
  FileClosed();
  // The field rows read from the file and the descriptions: they go first.
  fieldList_->Clear();
  model_->SetTree({});
  statusText->clear();
  setWindowTitle("Tavrel");
  chkView->hide();
  hexView->show();
  chunkSize = 0;
  FormResize();
  hexView->update();
  for (QLabel* value : {lblFOfs, lblCOfs, lblSize, lblSub}) value->clear();
  defs.Clear();
  hFile.reset();
}

void TFrmMain::OpenFile(const QString& path) {
  // Reset, always, before anything is opened.
  CloseFile();
  try {
    inspector::OpenedRiff opened =
        inspector::OpenRiff(QFile::encodeName(path).toStdString(), appDir, defs, userDir);
    if (opened.outcome != inspector::OpenOutcome::kShown) {
      const std::string_view error = inspector::OutcomeText(opened.outcome);
      if (!error.empty()) ShowError(error);
      return;
    }
    hFile = std::move(opened.file);
    fileDir = opened.fileDir;
    chunkPos = opened.endPos;
    model_->SetTree(std::move(opened.tree));
    statusText->setText(path);
    setWindowTitle(QFileInfo(path).fileName() + " - Tavrel");
    FileShown(path);
  } catch (...) {
    // A file too large for the memory left, mostly: shown, and the window stays empty.
    const std::exception_ptr error = std::current_exception();
    CloseFile();
    ShowException(error);
  }
}
