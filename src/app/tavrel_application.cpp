/*
 * Catches exceptions that escape Qt's event delivery and shows them in a modal error box. notify
 * hands what escapes to ShowException, which builds the box's text with ExceptionText. ReportLater
 * posts the same box on a zero-delay timer, so it opens only after the current event is done.
 */
#include "app/tavrel_application.h"

#include <QMessageBox>
#include <QTimer>
#include <new>

#include "app/app_icon.h"
#include "app/frm_main.h"

TavrelApplication::TavrelApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // These organization and application names are what a default-built QSettings uses to find its
  // settings store.
  setOrganizationName("Norquin");
  setApplicationName("Tavrel");
  setDesktopFileName(kDesktopFileName);
  setWindowIcon(AppIcon());
}

bool TavrelApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    // The last resort: the program's own code is guarded where the window calls it, so
    // what arrives here was thrown by no step of ours that needs undoing.
    ShowException(std::current_exception());
    return false;
  }
}

QString ExceptionText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    return "Out of memory.";
  } catch (const std::exception& e) {
    return QString::fromLocal8Bit(e.what());
  } catch (...) {
    return "Unknown error.";
  }
}

void ShowException(const std::exception_ptr& error) noexcept {
  static bool showing = false;
  // An exception raised while this box's own event loop runs is dropped, not shown in a second
  // box.
  if (showing) return;
  showing = true;
  try {
    QMessageBox box(QMessageBox::Critical, "Tavrel", ExceptionText(error), QMessageBox::Ok,
                    FrmMain);
    box.setObjectName("exceptionBox");
    box.setTextFormat(Qt::PlainText);
    box.exec();
  } catch (...) {
  }
  showing = false;
}

namespace {

bool reportPending = false;

}  // namespace

void ReportLater(const std::exception_ptr& error) noexcept {
  if (reportPending) return;
  try {
    QTimer::singleShot(0, qApp, [error] {
      reportPending = false;
      ShowException(error);
    });
    // Set only after the timer was queued, so a failed singleShot leaves later reports free to try
    // again.
    reportPending = true;
  } catch (...) {
  }
}
