// The four captions and value labels above the view. Wide enough, they stand in two rows
// of two pairs; narrower, in four rows of one pair; narrower still, the values are cut
// with an ellipsis. So the block never holds the view wider than the dump needs.
#pragma once

#include <QLabel>
#include <QWidget>
#include <array>

// A label that shows its text cut with an ellipsis when it has too little room. Its text
// stays whole; it can be selected and copied while it fits.
class ValueLabel final : public QLabel {
 public:
  using QLabel::QLabel;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class LabelBlock final : public QWidget {
 public:
  using Pairs = std::array<std::pair<QLabel*, QLabel*>, 4>;  // caption, value
  // The pairs in reading order: file offset, list offset, chunk size, subchunks.
  LabelBlock(QWidget* parent, const Pairs& pairs);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool TwoRows() const { return twoRows_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void Arrange();

  Pairs pairs_;
  bool twoRows_ = true;
};
