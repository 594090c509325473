/*
 * Runs one job at a time on a std::thread that shares a Control with the window, which polls
 * progress and sets cancel through it. When the work ends, the thread posts a queued finish to the
 * object's thread, which joins the thread, clears the state and calls done. A serial number ties
 * each posted finish to its start, so a finish left over from a cancelled job does nothing.
 */
#include "app/background_job.h"

#include <QMetaObject>

bool BackgroundJob::Start(uint64_t total, std::function<void(search::Control&)> work,
                          std::function<void()> done) {
  if (running()) return false;
  // A thread may have ended before its queued finish has run, so it is joined here; assigning to a
  // joinable std::thread would terminate the program.
  if (thread_.joinable()) thread_.join();
  control_ = std::make_shared<search::Control>();
  control_->total = total;
  done_ = std::move(done);
  const uint64_t serial = ++serial_;
  // The thread holds its own copy of the shared Control, so the Control stays valid after control_
  // is reset.
  thread_ = std::thread([this, control = control_, work = std::move(work), serial] {
    work(*control);
    // Back on the window's thread; dropped with the job if it is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this, serial] {
          if (serial != serial_ || !control_) return;  // waited for and forgotten already
          if (thread_.joinable()) thread_.join();
          control_.reset();
          auto finish = std::move(done_);
          done_ = nullptr;
          if (finish) finish();
          emit finished();
        },
        Qt::QueuedConnection);
  });
  return true;
}

void BackgroundJob::Cancel() {
  if (control_) control_->cancel = true;
}

void BackgroundJob::CancelAndWait() {
  if (control_) control_->cancel = true;
  if (thread_.joinable()) thread_.join();
  control_.reset();
  done_ = nullptr;
  ++serial_;  // a finish already posted finds nothing to do
}

int BackgroundJob::Percent() const {
  if (!control_ || control_->total == 0) return 0;
  // Done is clamped to total, so the figure never passes 100: 150 done of 120 gives 100.
  const uint64_t done = std::min(control_->done.load(), control_->total);
  return static_cast<int>(done * 100 / control_->total);
}
