#include "app/tavrel_application.h"

#include <QMessageBox>
#include <new>

#include "app/app_icon.h"
#include "app/frm_main.h"

TavrelApplication::TavrelApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setOrganizationName("Norquin");
  setApplicationName("Tavrel");
  setDesktopFileName(kDesktopFileName);
  setWindowIcon(AppIcon());
}

bool TavrelApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    // What the handler left half done is dropped with the file: the window is empty and
    // usable again, and freeing the tree gives the box room when memory ran out.
    if (FrmMain) FrmMain->CloseFile();
    ShowException(error);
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

void ShowException(const std::exception_ptr& error) {
  static bool showing = false;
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
