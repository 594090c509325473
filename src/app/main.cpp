// Starts the viewer: one main window, with the file named on the command line if any.
#include <QApplication>
#include <QMessageBox>
#include <exception>
#include <iostream>

#include "app/command_line.h"
#include "app/frm_main.h"
#include "app/large_stack.h"

int main(int argc, char** argv) {
  // --version and --help need no display.
  if (const int status = AnswerInfoOption(argc, argv, std::cout); status >= 0) return status;

  EnsureLargeStack(argv);
  try {
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Norquin");
    QApplication::setApplicationName("Tavrel");
    TFrmMain window;
    window.show();
    OpenWhenShown(window, FileToOpen(QCoreApplication::arguments()));
    QApplication::exec();
  } catch (const std::exception& e) {
    QMessageBox::critical(nullptr, "Tavrel", QString::fromLocal8Bit(e.what()));
  }
  return 0;
}
