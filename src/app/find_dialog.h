// The Find dialog: what to look for and how to read it.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

enum class FindKind {
  kId,         // a chunk id or list type
  kText,       // a text in node texts and description names
  kHexBytes,   // a byte pattern as hex pairs
  kTextBytes,  // a byte pattern as text
};

class FindDialog final : public QDialog {
 public:
  explicit FindDialog(QWidget* parent);

  FindKind kind() const;
  QString text() const;
  void Set(FindKind kind, const QString& text);

  // An empty "Find what" is said in the dialog, which stays open.
  void accept() override;

  QComboBox* cmbKind = nullptr;
  QLineEdit* edtText = nullptr;
  QLabel* lblMissing = nullptr;

 protected:
  // Each time it opens, the typing goes into "Find what", its text selected.
  void showEvent(QShowEvent* event) override;
};
