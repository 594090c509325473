// The help window: the HTML manual beside the program in a small browser.
#pragma once

class QString;
class QWidget;

void ShowHelpWindow(QWidget* owner, const QString& path);
