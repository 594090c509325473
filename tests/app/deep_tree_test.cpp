// Expanding the tree: deep nesting within the stack the window runs on (the main
// thread's, which ctest also runs under a hard limit of 8 MiB), and "*" bounded in the
// rows one press adds.
#include <QAction>
#include <QLabel>
#include <QtTest>
#include <cstdlib>

#include "app/chunk_tree_model.h"
#include "app/tree_expand.h"
#include "gui_support.h"
#include "support/riff_builder.h"
#include "support/temp_dir.h"
#include "support/window_parts.h"

using namespace testing_support;
using namespace gui_support;

namespace {

Bytes ListOf(std::string_view id, std::string_view type, const std::vector<Bytes>& kids) {
  Bytes data(type.begin(), type.end());
  for (const auto& k : kids) data.insert(data.end(), k.begin(), k.end());
  return Chunk(id, data, -1, false);
}

std::vector<Bytes> Leaves(int count) {
  return std::vector<Bytes>(size_t(count), Chunk("00dc", {}));
}

// Levels expanded from the root down the first children.
int ExpandedLevels(const TFrmMain& frm) {
  int levels = 0;
  for (QModelIndex at = frm.model()->index(0, 0);
       at.isValid() && window_parts::Tree(frm)->isExpanded(at); at = frm.model()->index(0, 0, at))
    ++levels;
  return levels;
}

// Rows the view shows: every node whose ancestors are all expanded.
qint64 VisibleRows(const TFrmMain& frm, const QModelIndex& parent = {}) {
  const QAbstractItemModel* model = frm.model();
  qint64 rows = 0;
  for (int r = 0; r < model->rowCount(parent); ++r) {
    ++rows;
    const QModelIndex child = model->index(r, 0, parent);
    if (window_parts::Tree(frm)->isExpanded(child)) rows += VisibleRows(frm, child);
  }
  return rows;
}

// Expands the first `levels` levels down the first children: recorded while the root is
// closed, then laid out in one go when the root opens.
void OpenLevels(TFrmMain& frm, int levels) {
  const QModelIndex root = frm.model()->index(0, 0);
  window_parts::Tree(frm)->collapse(root);
  QList<QModelIndex> chain{root};
  while (chain.size() < levels) chain << frm.model()->index(0, 0, chain.last());
  for (qsizetype k = chain.size() - 1; k > 0; --k) window_parts::Tree(frm)->expand(chain[k]);
  window_parts::Tree(frm)->expand(root);
}

}  // namespace

class DeepTreeTest : public QObject {
  Q_OBJECT

 private:
  TempDir dir_;

 private slots:
  // A million nested lists: opened, "*" pressed level after level, then as many levels
  // as the window's stack allows (40,000 at most: Qt's layout costs the square of the
  // expanded depth) expanded and laid out afresh.
  void millionNestedListsExpand() {
    constexpr uint32_t kDepth = 1000000;
    TFrmMain frm;
    frm.show();
    const int kOpened = std::min(40000, int(frm.expandDepthLimit()));
    frm.OpenFile(QString::fromStdString(dir_.Write("deep.riff", DeepNest(kDepth))));
    const QModelIndex root = frm.model()->index(0, 0);
    QModelIndex at = root;
    for (int press = 1; press <= 3; ++press) {
      Select(frm, at);
      window_parts::Tree(frm)->setFocus();
      QTest::keyClick(window_parts::Tree(frm), Qt::Key_Asterisk);
      QCOMPARE(ExpandedLevels(frm), press * int(kExpandAllLevels + 1));
      while (window_parts::Tree(frm)->isExpanded(at)) at = frm.model()->index(0, 0, at);
    }
    OpenLevels(frm, kOpened);
    QCOMPARE(ExpandedLevels(frm), kOpened);
    window_parts::Tree(frm)->doItemsLayout();
    QModelIndex above = root;  // the deepest expanded list
    for (int level = 1; level < kOpened; ++level) above = frm.model()->index(0, 0, above);
    const QModelIndex deepest = frm.model()->index(0, 0, above);
    window_parts::Tree(frm)->scrollTo(deepest);
    QCOMPARE(window_parts::Tree(frm)->indexBelow(above), deepest);  // laid out as a row of the view
    window_parts::Tree(frm)->repaint();
  }

  // On a small stack the tree refuses to expand deeper than the stack can lay out, by
  // every road, and says so, rather than crash.
  void tooDeepIsRefused() {
    constexpr uint32_t kDepth = 40000;  // 320 bytes a level: more than 8 MiB
    TFrmMain frm;
    frm.show();
    const int limit = int(frm.expandDepthLimit());
    if (limit >= int(kDepth)) QSKIP("runs on a stack of 8 MiB");
    frm.OpenFile(QString::fromStdString(dir_.Write("deeper.riff", DeepNest(kDepth))));
    const QString said = QString("Lists nested more than %1 levels deep").arg(limit);

    // Open all but the last 100 levels the stack allows, then "*" from the first closed
    // level, press after press.
    OpenLevels(frm, limit - 100);
    QModelIndex at = frm.model()->index(0, 0);
    while (window_parts::Tree(frm)->isExpanded(at)) at = frm.model()->index(0, 0, at);
    SeenBox seen;
    for (int press = 0; press < 10 && !seen.shown; ++press) {
      Select(frm, at);
      window_parts::Tree(frm)->setFocus();
      seen = CatchBox([&] { QTest::keyClick(window_parts::Tree(frm), Qt::Key_Asterisk); });
      while (window_parts::Tree(frm)->isExpanded(at)) at = frm.model()->index(0, 0, at);
    }
    QVERIFY(seen.shown);
    QVERIFY2(seen.text.startsWith(said), qPrintable(seen.text));
    QCOMPARE(ExpandedLevels(frm), limit);

    // The arrow key on the first closed level.
    Select(frm, at);
    window_parts::Tree(frm)->setFocus();
    seen = CatchBox([&] {
      QTest::keyClick(window_parts::Tree(frm), Qt::Key_Right);
      QTest::qWait(20);
    });
    QVERIFY(seen.shown);
    QCOMPARE(ExpandedLevels(frm), limit);

    // Making the deepest node current scrolls to it, which expands every list above it.
    QModelIndex deepest = at;
    while (frm.model()->hasChildren(deepest)) deepest = frm.model()->index(0, 0, deepest);
    seen = CatchBox([&] {
      window_parts::Tree(frm)->setCurrentIndex(deepest);
      QTest::qWait(20);
    });
    QVERIFY(seen.shown);
    QCOMPARE(ExpandedLevels(frm), limit);

    // Laid out afresh and reopened from the root: still within the stack.
    window_parts::Tree(frm)->doItemsLayout();
    const QModelIndex root = frm.model()->index(0, 0);
    window_parts::Tree(frm)->collapse(root);
    window_parts::Tree(frm)->expand(root);
    window_parts::Tree(frm)->repaint();
    QCOMPARE(ExpandedLevels(frm), limit);
  }

  // Whether a node lies deeper than a given number of levels, for nodes whose file offset
  // alone does not settle it (a large chunk before deep nesting) and for nodes it does.
  void depthOfNodes() {
    const Bytes file = List(
        "RIFF", "WAVE",
        {Chunk("JUNK", Bytes(1200, 0)),
         List("LIST", "aaaa", {List("LIST", "bbbb", {List("LIST", "cccc", {Chunk("leaf", {})})})}),
         List("LIST", "near", {Chunk("leaf", {})})});
    TFrmMain frm;
    frm.OpenFile(QString::fromStdString(dir_.Write("depths.wav", file)));
    const ChunkTreeModel& model = *frm.model();
    for (int32_t node = 0; node < int32_t(model.tree().size()); ++node) {
      uint32_t depth = 1;
      for (int32_t p = model.tree().node(node).parent; p != riff::kNoParent;
           p = model.tree().node(p).parent)
        ++depth;
      for (uint32_t levels = 0; levels <= 7; ++levels)
        QVERIFY2(
            model.DeeperThan(node, levels) == (depth > levels),
            qPrintable(QString("node %1 at depth %2, %3 levels").arg(node).arg(depth).arg(levels)));
    }
  }

  // One press of "*" adds at most kExpandAllRows rows; a list too long stays closed, and
  // lists that fit are opened level by level.
  void expandAllIsBoundedInRows() {
    std::vector<Bytes> many;
    for (int i = 0; i < 1500; ++i) many.push_back(ListOf("LIST", "reca", Leaves(100)));
    const Bytes file = ListOf("RIFF", "AVI ",
                              {ListOf("LIST", "huge", Leaves(150000)),
                               ListOf("LIST", "tiny", Leaves(3)), ListOf("LIST", "many", many)});
    TFrmMain frm;
    // Every child of a list handed to the view, so that "*" meets a list too long for it.
    frm.model()->setMaxListRows(1u << 20);
    frm.show();
    frm.OpenFile(QString::fromStdString(dir_.Write("wide.avi", file)));
    const QModelIndex root = frm.model()->index(0, 0);
    const QModelIndex huge = frm.model()->index(0, 0, root);
    const QModelIndex tiny = frm.model()->index(1, 0, root);
    const QModelIndex lists = frm.model()->index(2, 0, root);

    Select(frm, huge);
    window_parts::Tree(frm)->setFocus();
    QTest::keyClick(window_parts::Tree(frm), Qt::Key_Asterisk);
    QVERIFY(!window_parts::Tree(frm)->isExpanded(huge));  // 150,000 rows do not fit one press

    Select(frm, root);
    QTest::keyClick(window_parts::Tree(frm), Qt::Key_Asterisk);
    QVERIFY(window_parts::Tree(frm)->isExpanded(root));
    QVERIFY(!window_parts::Tree(frm)->isExpanded(huge));
    QVERIFY(window_parts::Tree(frm)->isExpanded(tiny));
    QVERIFY(window_parts::Tree(frm)->isExpanded(lists));
    int opened = 0;
    for (int r = 0; r < 1500; ++r)
      opened += window_parts::Tree(frm)->isExpanded(frm.model()->index(r, 0, lists));
    QCOMPARE(opened, int((kExpandAllRows - 3 - 3 - 1500) / 100));
    const qint64 rows = VisibleRows(frm);
    QVERIFY2(rows - 1 <= qint64(kExpandAllRows), qPrintable(QString::number(rows)));

    // The next press goes on where the last one stopped.
    QTest::keyClick(window_parts::Tree(frm), Qt::Key_Asterisk);
    opened = 0;
    for (int r = 0; r < 1500; ++r)
      opened += window_parts::Tree(frm)->isExpanded(frm.model()->index(r, 0, lists));
    QCOMPARE(opened, 1500);
    QVERIFY(!window_parts::Tree(frm)->isExpanded(huge));
  }
};

int main(int argc, char** argv) {
  const auto run = [&] {
    QApplication app(argc, argv);
    DeepTreeTest test;
    return QTest::qExec(&test, argc, argv);
  };
  return run();
}
#include "deep_tree_test.moc"
