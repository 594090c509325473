// The View menu's panes: the file map above the tree and the views, the preview above the
// dump, and their settings.
#include <QAction>
#include <QDockWidget>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/chunk_tree_model.h"
#include "app/file_map_view.h"
#include "app/frm_main.h"
#include "app/guarded_call.h"
#include "app/preview_pane.h"
#include "app/reg_key.h"
#include "app/values_pane.h"
#include "hexview/hex_view.h"

namespace {

// These are the names of the stored pane settings. Each is written as 0 or 1, and any nonzero
// value reads as on.
constexpr const char* kFileMapShown = "FileMap";
constexpr const char* kPreviewShown = "Preview";
constexpr const char* kValuesShown = "Values";
constexpr const char* kValuesBigEndian = "ValuesBigEndian";

}  // namespace

// Builds the View menu ahead of Help, the Values and File Map docks and the preview splitter. It
// then ties model resets, tree selection, map clicks and dump scrolling to these panes, with every
// handler running inside GuardedCall.
void TFrmMain::BuildPreviewControls() {
  mnuView = new QMenu("&View", menu);
  mnuView->setObjectName("mnuView");
  menu->insertMenu(mnuHelp->menuAction(), mnuView);
  itmFileMap = mnuView->addAction("File &Map");
  itmFileMap->setObjectName("itmFileMap");
  itmFileMap->setCheckable(true);
  itmFileMap->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
  connect(itmFileMap, &QAction::toggled, this, [this](bool on) {
    GuardedCall([&] {
      dockMap->setVisible(on);
      ShowDumpOnMap();
    });
  });

  itmPreview = mnuView->addAction("&Preview");
  itmPreview->setObjectName("itmPreview");
  itmPreview->setCheckable(true);
  // Preview starts checked, matching the default that ReadPreviewSettings uses when nothing is
  // stored.
  itmPreview->setChecked(true);
  itmPreview->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  connect(itmPreview, &QAction::toggled, this, [this] { GuardedCall([this] { ShowPreview(); }); });

  itmValues = mnuView->addAction("&Values");
  itmValues->setObjectName("itmValues");
  itmValues->setCheckable(true);
  connect(itmValues, &QAction::toggled, this, [this](bool on) {
    GuardedCall([&] {
      // Order matters: ShowSelectionStatus fills the values pane only while its dock is visible,
      // so the dock is shown first.
      dockValues->setVisible(on);
      ShowSelectionStatus();
    });
  });
  dockValues = new QDockWidget("Values", this);
  dockValues->setObjectName("dockValues");
  // With no features the dock cannot be closed, moved or floated; only Values in the View menu
  // shows or hides it.
  dockValues->setFeatures(QDockWidget::NoDockWidgetFeatures);
  pnlValues = new ValuesPane(dockValues);
  pnlValues->setObjectName("pnlValues");
  dockValues->setWidget(pnlValues);
  addDockWidget(Qt::RightDockWidgetArea, dockValues);
  dockValues->hide();
  connect(pnlValues, &ValuesPane::byteOrderChanged, this,
          [this] { GuardedCall([this] { ShowSelectionStatus(); }); });

  // A dock without a title or buttons: the View menu shows and hides it.
  dockMap = new QDockWidget(this);
  dockMap->setObjectName("dockMap");
  dockMap->setWindowTitle("File Map");
  dockMap->setFeatures(QDockWidget::NoDockWidgetFeatures);
  // An empty widget set as the title bar hides the dock's title.
  dockMap->setTitleBarWidget(new QWidget(dockMap));
  fileMap = new FileMapView(dockMap);
  fileMap->setObjectName("fileMap");
  dockMap->setWidget(fileMap);
  addDockWidget(Qt::TopDockWidgetArea, dockMap);
  dockMap->hide();

  // The preview above the dump, in a splitter of its own: the labels stay on top.
  auto* viewArea = pnlView->findChild<QWidget*>("viewArea", Qt::FindDirectChildrenOnly);
  // pnlView's layout must be a QVBoxLayout holding a direct child named viewArea. That child is
  // taken out of the layout and placed under the preview in the splitter.
  auto* viewLayout = static_cast<QVBoxLayout*>(pnlView->layout());
  splPreview = new QSplitter(Qt::Vertical, pnlView);
  splPreview->setObjectName("splPreview");
  splPreview->setChildrenCollapsible(false);
  pnlPreview = new PreviewPane(splPreview);
  pnlPreview->setObjectName("pnlPreview");
  viewLayout->removeWidget(viewArea);
  splPreview->addWidget(pnlPreview);
  splPreview->addWidget(viewArea);
  // Stretch factor 1 on the second widget gives any extra height to the dump side rather than the
  // preview.
  splPreview->setStretchFactor(1, 1);
  viewLayout->addWidget(splPreview, 1);
  pnlPreview->hide();
  // Bytes chosen in the preview are selected in the dump; this does nothing while the dump is
  // hidden.
  connect(pnlPreview, &PreviewPane::bytesChosen, this, [this](quint64 offset, quint64 length) {
    GuardedCall([&] { SelectDumpBytes(offset, length); });
  });

  // A model reset clears the preview and hands the map the model's current document.
  connect(model_, &QAbstractItemModel::modelReset, this, [this] {
    GuardedCall([this] {
      pnlPreview->Clear();
      fileMap->SetDocument(model_->document());
    });
  });
  connect(tree->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    GuardedCall([this] {
      const QModelIndex node = SelectedNode();
      // With nothing selected, the map gets kNoChunk. The map's bar and the preview follow each
      // selection change.
      fileMap->SetSelected(node.isValid() ? ChunkTreeModel::NodeOf(node) : preview::kNoChunk);
      ShowDumpOnMap();
      ShowPreview();
    });
  });
  connect(fileMap, &FileMapView::chunkChosen, this,
          [this](qint32 node) { GuardedCall([&] { SelectStoreNode(node); }); });
  connect(hexView, &hexview::HexView::scrolled, this,
          [this] { GuardedCall([this] { ShowDumpOnMap(); }); });
  connect(hexView, &hexview::HexView::layoutChanged, this,
          [this] { GuardedCall([this] { ShowDumpOnMap(); }); });
}

// The bytes on the dump's screen as the bar under the map; none while the dump is hidden.
void TFrmMain::ShowDumpOnMap() {
  const hexview::DumpLayout& layout = hexView->layout();
  if (!hexView->document() || hexView->isHidden() || layout.cols <= 0) {
    fileMap->SetVisibleRange(0, 0);
    return;
  }
  const uint64_t first = hexView->FirstShownOffset();
  // shown is one full screen of bytes, counting at least one row, cut at the end of the dumped
  // range. With 16 columns, 20 rows and 100 bytes left, the bar covers 100 bytes; when first is at
  // or past the end, it covers 1.
  const uint64_t shown =
      static_cast<uint64_t>(layout.cols) * static_cast<uint64_t>(std::max(layout.rows, 1));
  const uint64_t end = hexView->firstByte() + hexView->length();
  fileMap->SetVisibleRange(first, end > first ? std::min(shown, end - first) : 1);
}

// The selected chunk's preview, when it has one and Preview is on; else no pane.
void TFrmMain::ShowPreview() {
  const QModelIndex node = SelectedNode();
  // ShowNode is asked only when Preview is on and a node is selected, and it reports whether the
  // chunk has a preview. Otherwise the pane is cleared and hidden.
  const bool shown = itmPreview->isChecked() && node.isValid() &&
                     pnlPreview->ShowNode(model_->document(), ChunkTreeModel::NodeOf(node));
  if (!shown) pnlPreview->Clear();
  pnlPreview->setVisible(shown);
}

void TFrmMain::ReadPreviewSettings(const RegKey& key) {
  // Missing values give the defaults: map off, preview on, values off, values not big-endian.
  // setChecked emits toggled only on a change, and the toggled handlers then show the docks.
  itmFileMap->setChecked(key.ReadInt(kFileMapShown).value_or(0) != 0);
  itmPreview->setChecked(key.ReadInt(kPreviewShown).value_or(1) != 0);
  itmValues->setChecked(key.ReadInt(kValuesShown).value_or(0) != 0);
  pnlValues->SetBigEndian(key.ReadInt(kValuesBigEndian).value_or(0) != 0);
}

void TFrmMain::WritePreviewSettings(RegKey& key) {
  key.WriteInt(kFileMapShown, itmFileMap->isChecked() ? 1 : 0);
  key.WriteInt(kPreviewShown, itmPreview->isChecked() ? 1 : 0);
  key.WriteInt(kValuesShown, itmValues->isChecked() ? 1 : 0);
  key.WriteInt(kValuesBigEndian, pnlValues->bigEndian() ? 1 : 0);
}
