// A list of more children than the view is handed at once, scaled down with a small bound:
// expanding it lays out a bounded window of rows, and the keys, scrolling and selecting
// a node by its offset still reach every child.
#include <QLabel>
#include <QScrollBar>
#include <QtTest>

#include "app/chunk_tree_model.h"
#include "gui_support.h"
#include "support/riff_builder.h"
#include "support/temp_dir.h"
#include "support/window_parts.h"

using namespace testing_support;
using namespace gui_support;

namespace {

constexpr uint32_t kBound = 1000;
constexpr int kChildren = 20000;
constexpr uint64_t kFirstChild = 12 + 12;  // RIFF header and type, LIST header and type
constexpr uint64_t kLastChild = kFirstChild + 8 * (kChildren - 1);

// RIFF WAVE { LIST many { kChildren x JUNK of 0 bytes } }: the list is the last row.
Bytes LongList() {
  return LongJunkList(kChildren);
}

uint64_t OffsetOf(const QModelIndex& index) {
  return index.data(Qt::UserRole).toULongLong();
}

}  // namespace

class LongListTest : public QObject {
  Q_OBJECT

  TempDir dir_;
  std::unique_ptr<TFrmMain> frm_;
  QTreeView* tree_ = nullptr;

  QModelIndex List() const { return frm_->model()->index(0, 0, frm_->model()->index(0, 0)); }
  QString Shown() const { return window_parts::Label(*frm_, "lblFOfs")->text(); }

 private slots:
  void init() {
    frm_ = std::make_unique<TFrmMain>();
    frm_->model()->setMaxListRows(kBound);
    frm_->resize(640, 400);
    frm_->show();
    QVERIFY(QTest::qWaitForWindowExposed(frm_.get()));
    frm_->OpenFile(QString::fromStdString(dir_.Write("long.wav", LongList())));
    tree_ = window_parts::Tree(*frm_);
    tree_->expand(frm_->model()->index(0, 0));
    Select(*frm_, List());
    tree_->setFocus();
  }
  void cleanup() { frm_.reset(); }

  // The Right key opens the list with a window of rows; End and Home reach its true
  // ends; the arrow keys step over the window's edges one child at a time.
  void keysReachEveryChild() {
    QTest::keyClick(tree_, Qt::Key_Right);
    QVERIFY(tree_->isExpanded(List()));
    QCOMPARE(frm_->model()->rowCount(List()), int(kBound));

    QTest::keyClick(tree_, Qt::Key_End);
    QCOMPARE(OffsetOf(tree_->currentIndex()), kLastChild);
    QCOMPARE(frm_->model()->rowCount(List()), int(kBound));

    struct Step {
      Qt::Key key;
      int presses;
      uint64_t offset;  // where the current row is afterwards
    };
    const Step steps[] = {
        {Qt::Key_Up, 1200, kLastChild - 8 * 1200},
        {Qt::Key_Down, 300, kLastChild - 8 * 900},
        {Qt::Key_PageUp, 100, 0},  // checked only for moving on, below
    };
    for (const Step& step : steps) {
      for (int p = 0; p < step.presses; ++p) {
        const uint64_t before = OffsetOf(tree_->currentIndex());
        QTest::keyClick(tree_, step.key);
        const uint64_t after = OffsetOf(tree_->currentIndex());
        if (step.key == Qt::Key_Up) QCOMPARE(after, before - 8);
        if (step.key == Qt::Key_Down) QCOMPARE(after, before + 8);
        if (step.key == Qt::Key_PageUp) QVERIFY2(after < before, qPrintable(QString::number(p)));
        QVERIFY(frm_->model()->rowCount(List()) <= int(kBound));
      }
      if (step.offset != 0) QCOMPARE(OffsetOf(tree_->currentIndex()), step.offset);
    }

    QTest::keyClick(tree_, Qt::Key_Home);
    QCOMPARE(tree_->currentIndex(), frm_->model()->index(0, 0));
    QTest::keyClick(tree_, Qt::Key_Down);
    QTest::keyClick(tree_, Qt::Key_Down);
    QCOMPARE(OffsetOf(tree_->currentIndex()), kFirstChild);
  }

  // A node far down the list is selected by its offset, shown and scrolled to.
  void farNodesAreSelected() {
    const struct {
      int child;
    } rows[] = {{kChildren / 2}, {kChildren - 1}, {1}, {3 * kChildren / 4}};
    for (const auto& row : rows) {
      const uint64_t offset = kFirstChild + 8 * uint64_t(row.child);
      QVERIFY(frm_->GoToOffset(offset));
      const QModelIndex current = tree_->currentIndex();
      QCOMPARE(OffsetOf(current), offset);
      QCOMPARE(OffsetOf(frm_->SelectedNode()), offset);
      QCOMPARE(Shown(), QString::number(offset));
      QVERIFY(tree_->viewport()->rect().contains(tree_->visualRect(current).center()));
      QVERIFY(frm_->model()->rowCount(List()) <= int(kBound));
    }
  }

  // Scrolling to the bottom again and again moves the window on, but never so far that
  // the selected child leaves it.
  void scrollingKeepsTheSelection() {
    tree_->expand(List());
    const uint64_t offset = kFirstChild + 8 * 10;
    QVERIFY(frm_->GoToOffset(offset));
    QScrollBar* bar = tree_->verticalScrollBar();
    for (int i = 0; i < 20; ++i) bar->setValue(bar->maximum());
    QVERIFY(frm_->model()->FirstShown(ChunkTreeModel::NodeOf(List())) > 0);
    QCOMPARE(OffsetOf(frm_->SelectedNode()), offset);
    QCOMPARE(Shown(), QString::number(offset));
    // The rows at the bottom read as the children they stand for.
    const QModelIndex bottom = tree_->indexAt(QPoint(0, tree_->viewport()->height() - 2));
    QVERIFY(bottom.isValid());
    QCOMPARE(OffsetOf(bottom),
             kFirstChild + 8 * (frm_->model()->FirstShown(ChunkTreeModel::NodeOf(List())) +
                                uint64_t(bottom.row())));
  }
};

QTEST_MAIN(LongListTest)
#include "long_list_test.moc"
