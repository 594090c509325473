// Starts the viewer: one main window, no command line.
#include <QApplication>
#include <QMessageBox>
#include <exception>

#include "app/frm_main.h"
#include "app/large_stack.h"

int main(int argc, char** argv) {
  EnsureLargeStack(argv);
  try {
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Norquin");
    QApplication::setApplicationName("Tavrel");
    TFrmMain window;
    window.show();
    QApplication::exec();
  } catch (const std::exception& e) {
    QMessageBox::critical(nullptr, "Tavrel", QString::fromLocal8Bit(e.what()));
  }
  return 0;
}
