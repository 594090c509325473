// The main window: the chunk tree on the left, the selected chunk's labels and its dump
// or field list on the right. It wires the controls to the core and shows its results.
#pragma once

#include <QFont>
#include <QMainWindow>
#include <QModelIndex>
#include <memory>
#include <string>

#include "descriptions/description_tables.h"
#include "hexview/glyph_cells.h"
#include "hexview/hex_layout.h"
#include "riff/file_source.h"

class QAction;
class QFileDialog;
class QFontDialog;
class QLabel;
class QMenu;
class QMenuBar;
class QPainter;
class QScrollBar;
class QSplitter;
class QStatusBar;
class QTableView;
class QTreeView;
class ChunkTreeModel;
class FieldListModel;
namespace hexview {
class PaintBox;
}

class TFrmMain final : public QMainWindow {
  Q_OBJECT

 public:
  explicit TFrmMain(QWidget* parent = nullptr);
  ~TFrmMain() override;

  // The one road by which a file is shown: from the Open command and from a drop.
  void OpenFile(const QString& path);
  // The same for a path given as the bytes of its name (the command line's), which need
  // not be valid in any encoding.
  void OpenPath(const std::string& path);
  // Empties the window: no tree, labels, descriptions or open file.
  void CloseFile();

  // Handlers, named by their control and event.
  void FormCreate();
  void FormDestroy();
  void FormResize();
  void itmOpenClick();
  void itmFontClick();
  void itmHexClick();
  void itmExitClick();
  void itmHelpClick();
  void itmAboutClick();
  bool treeMouseDown(Qt::MouseButton button, const QPoint& point);
  void treeChange(const QModelIndex& node);
  void barChange(int value);
  void hexViewPaint(QPainter& canvas);
  void DrawHex(QPainter& canvas);
  void SetFonts();
  void treeExpanded(const QModelIndex& node);
  // "*": the current node's lists, within the bounds of one press.
  void ExpandAllBelow();

  // Controls (also their objectName).
  QMenuBar* menu = nullptr;
  QMenu* mnuFile = nullptr;
  QAction* itmOpen = nullptr;
  QAction* itmFont = nullptr;
  QAction* itmSepF1 = nullptr;
  QAction* itmExit = nullptr;
  QMenu* mnuHelp = nullptr;
  QAction* itmHelp = nullptr;
  QAction* sepH1 = nullptr;
  QAction* itmAbout = nullptr;
  QFileDialog* dlgOpen = nullptr;
  QTreeView* tree = nullptr;
  QSplitter* splitter = nullptr;
  QWidget* pnlView = nullptr;
  QWidget* pnlOfs = nullptr;
  QLabel* lblTFOfs = nullptr;
  QLabel* lblTCOfs = nullptr;
  QLabel* lblFOfs = nullptr;
  QLabel* lblCOfs = nullptr;
  QLabel* lblTSize = nullptr;
  QLabel* lblSize = nullptr;
  QLabel* lblTSub = nullptr;
  QLabel* lblSub = nullptr;
  QTableView* chkView = nullptr;  // the field list, over fieldList()
  hexview::PaintBox* hexView = nullptr;
  QScrollBar* bar = nullptr;
  QStatusBar* status = nullptr;
  QLabel* statusText = nullptr;  // the status bar's one plain text
  QFontDialog* dlgFont = nullptr;
  QAction* itmHex = nullptr;
  QAction* itmSepF2 = nullptr;

  // Open-file state.
  std::unique_ptr<riff::FileSource> hFile;  // null: no file open
  std::string fileDir;
  uint64_t chunkPos = 0;
  uint32_t chunkSize = 0;
  std::string appDir;   // the data folder: shipped descriptions and help
  std::string userDir;  // the user's own descriptions; empty when there is none
  QString helpFile;
  descriptions::DescriptionTables defs;

  // Dump layout state.
  QFont masterFont;            // the font of dlgFont: the tree's, and the dump's one pixel smaller
  hexview::GlyphCells glyphs;  // the dump's font, one cell per character
  hexview::CellMetrics cell;
  hexview::DumpLayout layout;  // hexCols = layout.cols, hexRows = layout.rows
  hexview::BarScale barScale;
  bool showHigh = false;

  // Lists nested deeper than this are never expanded: the tree view's layout recurses
  // once per expanded level on this thread's stack.
  uint32_t expandDepthLimit = 0;

  ChunkTreeModel* model() const { return model_; }
  FieldListModel* fieldList() const { return fieldList_; }
  // The node selected in the tree; invalid when none is.
  QModelIndex SelectedNode() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenu();
  void BuildControls();
  void ShowError(std::string_view text, const QString& details = {});
  void ShowList(const std::string& title);
  void CopyFieldRows();
  void ApplyBar();
  void ShowTooDeep();

  ChunkTreeModel* model_ = nullptr;
  FieldListModel* fieldList_ = nullptr;
  QWidget* viewArea_ = nullptr;
  bool tooDeepPending_ = false;
  // The master font as the stored settings made it, and the height they gave.
  QFont startFont_;
  int32_t startFontHeight_ = 0;
};

// The one main window of the run.
extern TFrmMain* FrmMain;
