// The main window: the chunk tree on the left, the selected chunk's labels and its dump
// or field list on the right. It wires the controls to the opened document and shows it.
// Its controls carry their names as objectName; everything else is its own.
#pragma once

#include <QFont>
#include <QIcon>
#include <QMainWindow>
#include <QModelIndex>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/find_dialog.h"
#include "app/open_progress.h"
#include "riff/chunk_tree.h"
#include "search/export_writer.h"
#include "search/search_control.h"
#include "settings/recent_files.h"

class BackgroundJob;
class QAction;
class QCheckBox;
class QFileSystemWatcher;
class QPushButton;
class QShortcut;
class QTimer;
class RegKey;
class QFileDialog;
class QFontDialog;
class QLabel;
class QToolButton;
class QMenu;
class QMenuBar;
class QSplitter;
class QStatusBar;
class QTableView;
class QTreeView;
class ChunkTreeModel;
class FileMapView;
class PreviewPane;
class ValuesPane;
class QDockWidget;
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
  // The same for a path given as the bytes of its name (the command line's), which need
  // not be valid in any encoding.
  void OpenPath(const std::string& path);
  // Empties the window: no tree, labels, descriptions or open file.
  void CloseFile();
  // Opening shows its progress, with Cancel, after `showAfterMs`; the walk reports every
  // `every` chunks. A cancelled open leaves the window empty.
  void setOpenProgress(int showAfterMs, uint32_t every) {
    openProgressAfterMs_ = showAfterMs;
    openProgressEvery_ = every;
  }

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

  // Find, Go to and Save without their dialogs. StartFind returns false when nothing was
  // started; the outcome shows when the search ends (Busy() turns false).
  bool StartFind(FindKind kind, const QString& text, search::Direction direction);
  bool GoToOffset(uint64_t offset);
  enum class SaveWhat { kChunkData, kChunkWithHeader, kSelection };
  bool SaveChunkData(const QString& path, SaveWhat what);
  // A search or a save is running.
  bool Busy() const;
  // Selects a node of the store in the tree, opening the lists around it.
  void SelectStoreNode(int32_t node);
  // Selects bytes of the file in the dump and scrolls them into view.
  void SelectDumpBytes(uint64_t offset, uint64_t length);
  static const QStringList& OpenFilters();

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
  void BuildTree();
  void BuildNodePane();
  void BuildFieldList(QWidget* viewArea);
  void BuildStatusBar();
  void ShowError(std::string_view text, const QString& details = {});
  void ShowList();
  void ShowNodeViews(const QModelIndex& node);
  void ClearNodeViews();  // labels, field list and dump of the selected chunk
  void CopyFieldRows();
  void ShowTooDeep();
  void ShowProblems();
  void SelectProblem(size_t problem);
  // The status bar's button that lists the problems, said as warnings where all are.
  void ShowProblemsButton();
  static QIcon SeverityIcon(riff::Severity severity);

  // Commands beyond the original menu: find, go to, copy, save, recent files, reload.
  void itmFindClick();
  void itmFindNextClick();
  void itmFindPrevClick();
  void itmGoToClick();
  void itmSaveClick();
  void itmReloadClick();
  void itmCopyHexClick();
  void itmCopyTextClick();
  void itmSelectAllClick();
  void OpenRecent(const QString& path);
  void BuildWorkControls();
  void BuildFindControls();
  void BuildSaveDialog();
  void ReadWorkSettings(const RegKey& key);
  void WriteWorkSettings(RegKey& key);
  void RebuildRecentMenu();
  void itmOpenDialog();
  void FileShown(const QString& path);
  void FileClosed();
  void FileChangedOnDisk(const QString& path);
  bool StartJob(const QString& verb, uint64_t total, std::function<void(search::Control&)> work,
                std::function<void()> done);
  void ShowBytes(uint64_t offset, uint64_t length);
  void ShowNotice(const QString& title, const QString& text);
  // A line on the work done (found, copied, saved), cleared after kWorkMessageMs or when
  // the file goes; ForgetWork clears it and any progress at once.
  void SayWork(const QString& text);
  void ForgetWork();
  void ShowSelectionStatus();
  void CopyDumpSelection(bool asText);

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
  // "2 problems": the faults the walk met; a click lists them, choosing one selects its
  // chunk. Hidden for a file without any.
  QToolButton* btnProblems = nullptr;
  QFontDialog* dlgFont = nullptr;
  QAction* itmHex = nullptr;
  QAction* itmSepF2 = nullptr;
  QMenu* mnuRecent = nullptr;
  QAction* itmReload = nullptr;
  QAction* itmSave = nullptr;
  QMenu* mnuEdit = nullptr;
  QAction* itmFind = nullptr;
  QAction* itmFindNext = nullptr;
  QAction* itmFindPrev = nullptr;
  QAction* itmGoTo = nullptr;
  QAction* itmCopyHex = nullptr;
  QAction* itmCopyText = nullptr;
  QAction* itmSelectAll = nullptr;
  FindDialog* dlgFind = nullptr;
  QFileDialog* dlgSave = nullptr;
  QCheckBox* chkSaveHeader = nullptr;
  QCheckBox* chkSaveSelection = nullptr;
  QLabel* statusWork = nullptr;    // progress and outcome of find, save and copy
  QLabel* statusValues = nullptr;  // the dump selection and the values at its cursor
  QWidget* pnlChanged = nullptr;   // the notice that the shown file changed on disk
  QPushButton* btnReload = nullptr;
  QFileSystemWatcher* watcher = nullptr;
  BackgroundJob* job = nullptr;  // the search or save running, if any

  QString shownPath;  // as it was opened; empty when no file is shown
  settings::RecentFiles recentFiles;
  QString openDir;  // the folder of the last file opened

  std::string appDir;   // the data folder: shipped descriptions and help
  std::string userDir;  // the user's own descriptions; empty when there is none
  QString helpFile_;
  QFont masterFont_;
  bool showHigh = false;
  uint32_t expandDepthLimit_ = 0;

  ChunkTreeModel* model_ = nullptr;
  FieldListModel* fieldList_ = nullptr;
  bool tooDeepPending_ = false;
  int openProgressAfterMs_ = OpenProgress::kShowAfterMs;
  uint32_t openProgressEvery_ = riff::WalkProgress::kEvery;
  bool opening_ = false;  // a walk is running, with its progress dialog up
  // The master font as the stored settings made it, and the height they gave.
  QFont startFont_;
  int32_t startFontHeight_ = 0;
  struct LastFind {
    FindKind kind = FindKind::kId;
    QString text;
  } lastFind_;
  QString lastGoTo_;
  // A described chunk shown as a dump for bytes found or gone to in it, while Hex View
  // is off: for that chunk only, until another is shown or the mode is switched.
  int32_t hexOnlyFor_ = -1;
  QString jobVerb_;
  QTimer* progressTimer_ = nullptr;
  static constexpr int kWorkMessageMs = 10000;
  QTimer* workMessageTimer_ = nullptr;
  QShortcut* escCancels_ = nullptr;

  // The View menu's panes: the file map and the previews (frm_main_preview.cpp).
  void BuildPreviewControls();
  void ReadPreviewSettings(const RegKey& key);
  void WritePreviewSettings(RegKey& key);
  void ShowDumpOnMap();
  void ShowPreview();
  QMenu* mnuView = nullptr;
  QAction* itmFileMap = nullptr;
  QAction* itmPreview = nullptr;
  QSplitter* splPreview = nullptr;
  PreviewPane* pnlPreview = nullptr;
  QDockWidget* dockMap = nullptr;
  FileMapView* fileMap = nullptr;
  // View > Values: the bytes at the dump's cursor, beside the views.
  QAction* itmValues = nullptr;
  QDockWidget* dockValues = nullptr;
  ValuesPane* pnlValues = nullptr;
};

// The one main window of the run.
extern TFrmMain* FrmMain;
