// The field list's view: a table of names and values in which the values stay in sight
// however narrow the window (long names are cut with an ellipsis and shown whole in their
// tooltip), and Home and End go to the first and last row. A list longer than the rows the
// view holds is moved under it as the view reaches either end of them.
#pragma once

#include <QTableView>

class FieldListView final : public QTableView {
 public:
  explicit FieldListView(QWidget* parent = nullptr);
  void setModel(QAbstractItemModel* rows) override;

  // Shares the width between the names and the values: the names take what they need
  // while the values keep theirs, and never less than two fifths of the width.
  void FitColumns();
  // The tooltip of the cell at `index`: the model's, or else the whole text where the
  // column cuts it; empty when the cell shows all of it.
  QString CellToolTip(const QModelIndex& index) const;

 protected:
  void verticalScrollbarValueChanged(int value) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool viewportEvent(QEvent* event) override;
};
