// Progress of opening a file: the walk reports how far it has come, and once it has taken
// longer than a moment a progress dialog shows that, with a Cancel button that stops it.
// Runs on the window's thread: each report lets the dialog handle its events.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>

#include "riff/walk.h"

class QProgressDialog;
class QWidget;

class OpenProgress final {
 public:
  // The dialog shows after this long.
  static constexpr int kShowAfterMs = 500;

  // `fileSize` scales the progress; `every` is how many chunks the walk finds between
  // two reports.
  OpenProgress(QWidget* window, const QString& fileName, uint64_t fileSize, int showAfterMs,
               uint32_t every);
  ~OpenProgress();
  OpenProgress(const OpenProgress&) = delete;
  OpenProgress& operator=(const OpenProgress&) = delete;

  riff::WalkProgress& walk() { return walk_; }

 private:
  bool Report(uint64_t offset);

  QWidget* window_;
  QString fileName_;
  uint64_t fileSize_;
  int showAfterMs_;
  QElapsedTimer sinceStart_;
  QPointer<QProgressDialog> dialog_;
  bool shown_ = false;
  riff::WalkProgress walk_;
};
