// Opening a file: everything of the previous file goes, the new one is checked and walked.
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>

#include "app/busy_cursor.h"
#include "app/chunk_tree_model.h"
#include "app/field_list_model.h"
#include "app/frm_main.h"
#include "app/open_progress.h"
#include "app/open_refusal.h"
#include "app/tavrel_application.h"
#include "hexview/hex_view.h"
#include "inspector/document.h"
#include "riff/narrow.h"

void TFrmMain::CloseFile() {
  FileClosed();
  // What was said of the work on the file goes with it.
  ForgetWork();
  hexOnlyFor_ = -1;
  ClearNodeViews();
  model_->SetDocument(nullptr);
  statusText->clear();
  btnProblems->hide();
  setWindowTitle("Tavrel");
}

std::shared_ptr<const inspector::Document> TFrmMain::document() const {
  return model_->document();
}

void TFrmMain::OpenFile(const QString& path) {
  OpenPath(QFile::encodeName(path).toStdString());
}

void TFrmMain::OpenPath(const std::string& path) {
  // The progress dialog lets events in while a walk runs: none of them opens another.
  if (opening_) return;
  // Reset, always, before anything is opened.
  CloseFile();
  const QString pathText = QFile::decodeName(QByteArray::fromStdString(path));
  try {
    BusyCursor busy;
    const QFileInfo info(pathText);
    inspector::Document::Opened opened;
    {
      opening_ = true;
      OpenProgress progress(this, info.fileName(), riff::ClampTo<uint64_t>(info.size()),
                            openProgressAfterMs_, openProgressEvery_);
      struct Done {
        bool& flag;
        ~Done() { flag = false; }
      } done{opening_};
      opened = inspector::Document::Open(path, appDir, userDir, &progress.walk());
    }
    busy.End();
    if (opened.outcome == inspector::OpenOutcome::kStopped) {
      // Stopped by the user: nothing is shown, as after a refused file; no box, a line in
      // the status bar.
      statusText->setText(tr("Opening cancelled: %1").arg(pathText));
      return;
    }
    if (!opened.document) {
      ShowError(RefusalText(opened.outcome),
                RefusalDetails(pathText, opened.outcome, opened.openError));
      return;
    }
    model_->SetDocument(std::move(opened.document));
    statusText->setText(pathText);
    ShowProblemsButton();
    setWindowTitle(QFileInfo(pathText).fileName() + " - Tavrel");
    FileShown(pathText);
  } catch (...) {
    // A file too large for the memory left, mostly: shown, and the window stays empty.
    const std::exception_ptr error = std::current_exception();
    CloseFile();
    ShowException(error);
  }
}
