// Starts the viewer: one main window, with the file named on the command line if any.
#include <QApplication>
#include <iostream>

#include "app/command_line.h"
#include "app/frm_main.h"
#include "app/large_stack.h"
#include "app/tavrel_application.h"

namespace {

// The window's whole run, on the thread that `main` gives it.
int RunWindow(int& argc, char** argv) {
  TavrelApplication app(argc, argv);
  QApplication::setOrganizationName("Norquin");
  QApplication::setApplicationName("Tavrel");
  try {
    TFrmMain window;
    window.show();
    OpenWhenShown(window, FileToOpen(QCoreApplication::arguments()));
    QApplication::exec();
  } catch (...) {
    ShowException(std::current_exception());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // --version and --help need no display.
  if (const int status = AnswerInfoOption(argc, argv, std::cout); status >= 0) return status;
  return RunOnLargeStack([&] { return RunWindow(argc, argv); });
}
