// The viewer's application object. The window catches what its own code throws where it
// calls it (guarded_call.h); an exception that still escapes an event handler is only
// shown in a box, and the program goes on.
#pragma once

#include <QApplication>
#include <exception>

class TavrelApplication final : public QApplication {
 public:
  TavrelApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// The text a box shows for an exception: its message, or a plain word for the few that
// carry none worth reading.
QString ExceptionText(const std::exception_ptr& error);

// Shows an exception in a modal error box over the main window, its text as plain text.
// A failure while the box is up is swallowed rather than shown in a box of its own.
void ShowException(const std::exception_ptr& error) noexcept;

// For code that Qt calls while it paints or lays out (a model's data): the box comes once
// the event at hand is over, never from inside it; one box for a burst of failures.
void ReportLater(const std::exception_ptr& error) noexcept;
