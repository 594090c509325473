#include "app/open_progress.h"

#include <QApplication>
#include <QProgressDialog>
#include <exception>
#include <thread>

namespace {

constexpr int kSteps = 1000;

// Qt paints large areas on threads of its pool and waits for them; when the system cannot
// start one (the address space nearly used up by the walk), that wait never ends. So the
// dialog is shown and painted only while two threads can still be started.
bool ThreadsCanStart() {
  std::thread first;
  try {
    first = std::thread([] {});
    std::thread second([] {});
    second.join();
  } catch (const std::exception&) {  // std::system_error, or std::bad_alloc for its state
    if (first.joinable()) first.join();
    return false;
  }
  first.join();
  return true;
}

}  // namespace

OpenProgress::OpenProgress(QWidget* window, const QString& fileName, uint64_t fileSize,
                           int showAfterMs, uint32_t every)
    : window_(window),
      fileName_(fileName),
      fileSize_(fileSize),
      showAfterMs_(showAfterMs),
      walk_([this](uint64_t offset) { return Report(offset); }, every) {
  sinceStart_.start();
}

OpenProgress::~OpenProgress() {
  if (!shown_) return;
  delete dialog_.data();
  QApplication::restoreOverrideCursor();
}

bool OpenProgress::Report(uint64_t offset) {
  if (!shown_ && sinceStart_.elapsed() < showAfterMs_) return true;
  if (!ThreadsCanStart()) return true;  // not shown nor painted: the walk goes on
  if (!shown_) {
    dialog_ = new QProgressDialog(QObject::tr("Reading the chunks of %1…").arg(fileName_),
                                  QObject::tr("Cancel"), 0, kSteps, window_);
    dialog_->setObjectName("dlgOpening");
    dialog_->setWindowTitle(QObject::tr("Opening"));
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setMinimumDuration(0);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->show();
    // The busy cursor is not for the Cancel button.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    shown_ = true;
  }
  const uint64_t size = fileSize_ == 0 ? 1 : fileSize_;
  const uint64_t done = std::min(offset, size);
  dialog_->setValue(
      static_cast<int>(static_cast<double>(done) / static_cast<double>(size) * kSteps));
  // The dialog is window-modal: only it, and what is not the window, takes input here.
  QApplication::processEvents();
  return dialog_ && !dialog_->wasCanceled();
}
