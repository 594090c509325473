// Where the window calls its own code (opening, selecting, decoding, any command), an
// exception ends that step only: the window is put back in order and the exception is
// shown. Qt's own frames, which are not exception-safe, never see it.
#pragma once

#include <exception>
#include <utility>

#include "app/tavrel_application.h"

// Runs `action`. On an exception, runs `recover` (anything it throws in turn is dropped)
// and shows the exception in a box.
template <class Action, class Recover>
void GuardedCall(Action&& action, Recover&& recover) noexcept {
  try {
    std::forward<Action>(action)();
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    try {
      std::forward<Recover>(recover)();
    } catch (...) {
    }
    ShowException(error);
  }
}

template <class Action>
void GuardedCall(Action&& action) noexcept {
  GuardedCall(std::forward<Action>(action), [] {});
}
