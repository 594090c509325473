// The busy cursor over the whole application while a long step runs on the window's
// thread, restored when the step ends, by return or by exception.
#pragma once

#include <QApplication>

class BusyCursor final {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { End(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
  // Restores the cursor early, before a box is shown.
  void End() {
    if (active_) QApplication::restoreOverrideCursor();
    active_ = false;
  }

 private:
  bool active_ = true;
};
