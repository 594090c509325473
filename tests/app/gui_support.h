// Helpers for the window tests: intercepting modal boxes and reading the tree.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <memory>

#include "app/chunk_tree_model.h"
#include "app/field_list_model.h"
#include "app/frm_main.h"
#include "support/window_parts.h"

namespace gui_support {

struct SeenBox {
  bool shown = false;
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString details;  // the informative text below it
};

// Runs `action`; the first modal message box it opens is read and dismissed with OK.
inline SeenBox CatchBox(const std::function<void()>& action) {
  SeenBox seen;
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    seen = {true, box->windowTitle(), box->text(), box->icon(), box->informativeText()};
    box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->accept();
  });
  poll.start();
  action();
  poll.stop();
  return seen;
}

// The tree as lines "text@offset", two spaces per level, expanding nothing.
inline QString TreeLines(const QAbstractItemModel* model, const QModelIndex& parent = {},
                         int depth = 0) {
  QString out;
  for (int r = 0; r < model->rowCount(parent); ++r) {
    const QModelIndex i = model->index(r, 0, parent);
    out += QString(depth * 2, ' ') + i.data().toString() + "@" +
           QString::number(i.data(Qt::UserRole).toULongLong()) + "\n";
    out += TreeLines(model, i, depth + 1);
  }
  return out;
}

// The model index of the node whose path of texts is given, e.g. {"RIFF(WAVE)", "fmt "}.
inline QModelIndex Node(const QAbstractItemModel* model, const QStringList& path) {
  QModelIndex parent;
  for (const QString& text : path) {
    QModelIndex found;
    for (int r = 0; r < model->rowCount(parent) && !found.isValid(); ++r)
      if (model->index(r, 0, parent).data().toString() == text) found = model->index(r, 0, parent);
    if (!found.isValid()) return {};
    parent = found;
  }
  return parent;
}

// The field list's header caption.
inline QString ListTitle(const TFrmMain& frm) {
  return window_parts::ChkView(frm)->model()->headerData(0, Qt::Horizontal).toString();
}

// The number of rows of the field list, including those not handed to the view yet.
inline int FieldCount(const TFrmMain& frm) {
  return int(frm.fieldList()->totalRows());
}

// The text of a cell of the field list: as the view's model gives it where the view has
// the row, else as the row reads when it is scrolled to.
inline QString FieldText(const TFrmMain& frm, int row, int column) {
  const QAbstractItemModel* model = window_parts::ChkView(frm)->model();
  if (row < model->rowCount()) return model->index(row, column).data().toString();
  return frm.fieldList()->Text(row, column);
}

inline void Select(TFrmMain& frm, const QModelIndex& node) {
  window_parts::Tree(frm)->selectionModel()->setCurrentIndex(node,
                                                             QItemSelectionModel::ClearAndSelect);
}

// A window of 800 x 480, shown and exposed, with `path` opened.
inline std::unique_ptr<TFrmMain> OpenShown(const QString& path) {
  auto frm = std::make_unique<TFrmMain>();
  frm->resize(800, 480);
  frm->show();
  if (!QTest::qWaitForWindowExposed(frm.get())) qWarning("window not exposed");
  frm->OpenFile(path);
  return frm;
}

}  // namespace gui_support
