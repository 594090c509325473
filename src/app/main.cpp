// Starts the viewer: one main window, no command line.
#include <QApplication>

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
    QApplication::exec();
  } catch (...) {
    ShowException(std::current_exception());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return RunOnLargeStack([&] { return RunWindow(argc, argv); });
}
