// Opening a file: everything of the previous file goes, the new one is checked and walked.
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>
#include <QTableView>
#include <QTreeView>

#include "app/chunk_tree_model.h"
#include "app/field_list_model.h"
#include "app/frm_main.h"
#include "app/tavrel_application.h"
#include "hexview/hex_view.h"
#include "inspector/document.h"

void TFrmMain::CloseFile() {
  FileClosed();
  fieldList_->Clear();
  model_->SetDocument(nullptr);
  hexView->Clear();
  statusText->clear();
  setWindowTitle("Tavrel");
  chkView->hide();
  hexView->show();
  for (QLabel* value : {lblFOfs, lblCOfs, lblSize, lblSub}) value->clear();
}

std::shared_ptr<const inspector::Document> TFrmMain::document() const {
  return model_->document();
}

void TFrmMain::OpenFile(const QString& path) {
  // Reset, always, before anything is opened.
  CloseFile();
  try {
    inspector::Document::Opened opened =
        inspector::Document::Open(QFile::encodeName(path).toStdString(), appDir, userDir);
    if (!opened.document) {
      const std::string_view error = inspector::OutcomeText(opened.outcome);
      if (!error.empty()) ShowError(error);
      return;
    }
    model_->SetDocument(std::move(opened.document));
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
