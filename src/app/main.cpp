// Starts the viewer: one main window, with the file named on the command line if any.
#include <QApplication>
#include <iostream>

#include "app/command_line.h"
#include "app/frm_main.h"
#include "app/tavrel_application.h"

int main(int argc, char** argv) {
  // --version and --help need no display.
  if (const int status = AnswerInfoOption(argc, argv, std::cout); status >= 0) return status;
  TavrelApplication app(argc, argv);  // takes Qt's own options out of argv
  const std::vector<std::string> arguments = ArgumentsOf(argc, argv);
  if (const int status = RefuseUnknownOption(arguments, std::cerr); status >= 0) return status;
  try {
    TFrmMain window;
    window.show();
    OpenWhenShown(window, FileToOpen(arguments));
    QApplication::exec();
  } catch (...) {
    ShowException(std::current_exception());
  }
  return 0;
}
