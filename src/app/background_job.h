// One piece of work at a time off the window's thread (a search, an export): started with
// a function that runs on its own thread and a function that runs on the window's thread
// when it ends. The window polls its progress and can cancel it; destroying the job
// cancels it and waits for its thread.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <thread>

#include "search/search_control.h"

class BackgroundJob final : public QObject {
  Q_OBJECT

 public:
  explicit BackgroundJob(QObject* parent = nullptr) : QObject(parent) {}
  ~BackgroundJob() override { CancelAndWait(); }

  // False (and nothing started) while another job runs. `total` is the amount of work
  // for the progress figure.
  bool Start(uint64_t total, std::function<void(search::Control&)> work,
             std::function<void()> done);
  // Asks the work to stop; its `done` still runs, on the window's thread.
  void Cancel();
  // Asks the work to stop and waits for it; its `done` does not run. For the moment
  // before what the work reads goes away.
  void CancelAndWait();

  bool running() const { return control_ != nullptr; }
  // The share of the work done, 0..100.
  int Percent() const;

 signals:
  void finished();

 private:
  std::thread thread_;
  std::shared_ptr<search::Control> control_;
  std::function<void()> done_;
  uint64_t serial_ = 0;  // which start a finishing thread belongs to
};
