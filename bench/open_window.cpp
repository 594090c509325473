// Opens one file in the real window, offscreen, until its tree is painted, then ends: a
// fresh process pays what a user's does when starting the viewer on a file.
// Usage: tavrel_open_window FILE
#include <stdlib.h>

#include <QApplication>
#include <QTreeView>
#include <cstdio>

#include "app/frm_main.h"
#include "support/window_parts.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tavrel_open_window FILE\n");
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  TFrmMain window;
  window.resize(1000, 700);
  window.show();
  QApplication::processEvents();
  window.OpenFile(QString::fromLocal8Bit(argv[1]));
  QApplication::processEvents();
  window_parts::Tree(window)->viewport()->repaint();
  return window_parts::Tree(window)->model()->rowCount() > 0 ? 0 : 1;
}
