// The main window's controls, found by their objectName as a user's tools would find them.
#pragma once

#include <QAction>
#include <QByteArray>
#include <QLabel>
#include <QObject>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QTreeView>
#include <QtGlobal>

#include "hexview/hex_view.h"

class QFontDialog;

namespace window_parts {

// The control called `name` below `window`; a missing one ends the run, naming it.
template <typename T>
T* Part(const QObject& window, const char* name) {
  T* found = window.findChild<T*>(QString::fromLatin1(name));
  if (!found) qFatal("no control %s", name);
  return found;
}

inline QTreeView* Tree(const QObject& w) {
  return Part<QTreeView>(w, "tree");
}
inline QTableView* ChkView(const QObject& w) {
  return Part<QTableView>(w, "chkView");
}
inline hexview::HexView* HexView(const QObject& w) {
  return Part<hexview::HexView>(w, "hexView");
}
inline QScrollBar* Bar(const QObject& w) {
  return Part<QScrollBar>(w, "bar");
}
inline QAction* Action(const QObject& w, const char* name) {
  return Part<QAction>(w, name);
}
inline QLabel* Label(const QObject& w, const char* name) {
  return Part<QLabel>(w, name);
}

}  // namespace window_parts
