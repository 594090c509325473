/*
 * Shows an HTML page in one help dialog per owner: the first call builds it as the owner's child
 * named helpWindow, and later calls find it by that name, load the new page and bring the dialog
 * forward.
 */
#include "app/help_window.h"

#include <QDialog>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

void ShowHelpWindow(QWidget* owner, const QString& path) {
  auto* window = owner->findChild<QDialog*>("helpWindow");
  if (!window) {
    window = new QDialog(owner);
    window->setObjectName("helpWindow");
    window->setWindowTitle("Tavrel Help");
    window->resize(560, 480);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* browser = new QTextBrowser(window);
    browser->setObjectName("helpBrowser");
    browser->setOpenExternalLinks(false);
    layout->addWidget(browser);
  }
  auto* browser = window->findChild<QTextBrowser*>("helpBrowser");
  browser->setSource(QUrl::fromLocalFile(path), QTextDocument::HtmlResource);
  window->show();
  window->raise();
  window->activateWindow();
}
