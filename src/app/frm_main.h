// The main window: the chunk tree on the left, the selected chunk's labels and its dump
// or field list on the right. It wires the controls to the opened document and shows it.
// Its controls carry their names as objectName; everything else is its own.
#pragma once

#include <QFont>
#include <QMainWindow>
#include <QModelIndex>
#include <memory>
#include <string>

class QAction;
class QFileDialog;
class QFontDialog;
class QLabel;
class QMenu;
class QMenuBar;
class QSplitter;
class QStatusBar;
class QTableView;
class QTreeView;
class ChunkTreeModel;
class FieldListModel;
namespace hexview {
class HexView;
}
namespace inspector {
class Document;
}

class TFrmMain final : public QMainWindow {
  Q_OBJECT

 public:
  explicit TFrmMain(QWidget* parent = nullptr);
  ~TFrmMain() override;

  // The one road by which a file is shown: from the Open command and from a drop.
  void OpenFile(const QString& path);
  // Empties the window: no tree, labels, descriptions or open file.
  void CloseFile();

  // Shows the node's labels and its dump or field list, as selecting it does.
  void ShowNode(const QModelIndex& node);

  // The shown file; null when none is open.
  std::shared_ptr<const inspector::Document> document() const;
  // The font of the tree; the dump's is one pixel smaller.
  const QFont& masterFont() const { return masterFont_; }
  // Takes `font` for the tree and the dump, as the font dialog does; `showHigh`: the dump
  // shows bytes 0x80..0xFF as Windows-1252.
  void ApplyFont(const QFont& font, bool showHigh);
  // The folder of the shipped descriptions and help, beside the program by default.
  void setDataDir(const std::string& dir) { appDir = dir; }
  // The help file the Help command shows.
  const QString& helpFile() const { return helpFile_; }
  void setHelpFile(const QString& path) { helpFile_ = path; }
  // Lists nested deeper than this are never expanded: the tree view's layout recurses
  // once per expanded level on this thread's stack.
  uint32_t expandDepthLimit() const { return expandDepthLimit_; }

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
  // Handlers, named by their control and event.
  void FormCreate();
  void FormDestroy();
  void itmOpenClick();
  void itmFontClick();
  void itmHexClick();
  void itmExitClick();
  void itmHelpClick();
  void itmAboutClick();
  bool treeMouseDown(Qt::MouseButton button, const QPoint& point);
  void SetFonts();
  void treeExpanded(const QModelIndex& node);
  // "*": the current node's lists, within the bounds of one press.
  void ExpandAllBelow();

  void BuildMenu();
  void BuildControls();
  void ShowError(std::string_view text);
  void ShowList();
  void CopyFieldRows();
  void ShowTooDeep();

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
  hexview::HexView* hexView = nullptr;
  QStatusBar* status = nullptr;
  QLabel* statusText = nullptr;  // the status bar's one plain text
  QFontDialog* dlgFont = nullptr;
  QAction* itmHex = nullptr;
  QAction* itmSepF2 = nullptr;

  std::string appDir;   // the data folder: shipped descriptions and help
  std::string userDir;  // the user's own descriptions; empty when there is none
  QString helpFile_;
  QFont masterFont_;
  bool showHigh = false;
  uint32_t expandDepthLimit_ = 0;

  ChunkTreeModel* model_ = nullptr;
  FieldListModel* fieldList_ = nullptr;
  bool tooDeepPending_ = false;
  // The master font as the stored settings made it, and the height they gave.
  QFont startFont_;
  int32_t startFontHeight_ = 0;
};

// The one main window of the run.
extern TFrmMain* FrmMain;
