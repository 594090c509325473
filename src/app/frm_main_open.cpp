// Opening a file: everything of the previous file goes, the new one is checked and walked.
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QTreeView>

#include "app/busy_cursor.h"
#include "app/chunk_tree_model.h"
#include "app/field_list_model.h"
#include "app/frm_main.h"
#include "app/open_refusal.h"
#include "app/tavrel_application.h"
#include "hexview/paint_box.h"
#include "inspector/open_riff.h"

void TFrmMain::CloseFile() {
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
  OpenPath(QFile::encodeName(path).toStdString());
}

void TFrmMain::OpenPath(const std::string& path) {
  // Reset, always, before anything is opened.
  CloseFile();
  const QString shownPath = QFile::decodeName(QByteArray::fromStdString(path));
  try {
    BusyCursor busy;
    inspector::OpenedRiff opened = inspector::OpenRiff(path, appDir, defs, userDir);
    busy.End();
    if (opened.outcome != inspector::OpenOutcome::kShown) {
      ShowError(RefusalText(opened.outcome), RefusalDetails(shownPath, opened));
      return;
    }
    hFile = std::move(opened.file);
    fileDir = opened.fileDir;
    chunkPos = opened.endPos;
    model_->SetTree(std::move(opened.tree));
    statusText->setText(shownPath);
    setWindowTitle(QFileInfo(shownPath).fileName() + " - Tavrel");
  } catch (...) {
    // A file too large for the memory left, mostly: shown, and the window stays empty.
    const std::exception_ptr error = std::current_exception();
    CloseFile();
    ShowException(error);
  }
}
