/*
 * Builds a form that chooses a FindKind and the text to find; each combo item carries its kind as
 * an int in its item data. Set picks the item by that data and fills the text, and kind() reads it
 * back. Accept is refused while the text is empty. The hint it shows is hidden again by the next
 * change to the text or the next showing of the dialog.
 */
#include "app/find_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

FindDialog::FindDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("dlgFind");
  setWindowTitle("Find");
  cmbKind = new QComboBox(this);
  cmbKind->setObjectName("cmbFindKind");
  // Since the kind is looked up by item data, reordering these items does not change what kind()
  // or Set() do.
  cmbKind->addItem("Chunk id or list type", static_cast<int>(FindKind::kId));
  cmbKind->addItem("Text in chunk names", static_cast<int>(FindKind::kText));
  cmbKind->addItem("Bytes as hex pairs", static_cast<int>(FindKind::kHexBytes));
  cmbKind->addItem("Bytes as text", static_cast<int>(FindKind::kTextBytes));
  edtText = new QLineEdit(this);
  edtText->setObjectName("edtFind");
  edtText->setMinimumWidth(240);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText("Find");
  lblMissing = new QLabel("Type what to find.", this);
  lblMissing->setObjectName("lblFindMissing");
  lblMissing->hide();
  auto* form = new QFormLayout(this);
  form->addRow("Look for:", cmbKind);
  form->addRow("Find what:", edtText);
  form->addRow(lblMissing);
  form->addRow(buttons);
  connect(edtText, &QLineEdit::textChanged, lblMissing, &QWidget::hide);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

FindKind FindDialog::kind() const {
  return static_cast<FindKind>(cmbKind->currentData().toInt());
}

QString FindDialog::text() const {
  return edtText->text();
}

void FindDialog::Set(FindKind kind, const QString& text) {
  // findData gives -1 for a kind with no item, which leaves the combo with no current item.
  cmbKind->setCurrentIndex(cmbKind->findData(static_cast<int>(kind)));
  edtText->setText(text);
  edtText->selectAll();
}

void FindDialog::accept() {
  // Only an empty text is refused; spaces alone pass.
  if (edtText->text().isEmpty()) {
    lblMissing->show();
    edtText->setFocus(Qt::OtherFocusReason);
    return;
  }
  QDialog::accept();
}

void FindDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  lblMissing->hide();
  edtText->setFocus(Qt::OtherFocusReason);
  edtText->selectAll();
}
