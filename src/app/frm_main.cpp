// The main window's controls, menu, drop, help and about.
#include "app/frm_main.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/app_icon.h"
#include "app/background_job.h"
#include "app/chunk_tree_model.h"
#include "app/chunk_tree_view.h"
#include "app/field_list_model.h"
#include "app/field_list_view.h"
#include "app/guarded_call.h"
#include "app/help_window.h"
#include "app/label_block.h"
#include "app/large_stack.h"
#include "app/tree_expand.h"
#include "hexview/hex_view.h"
#include "inspector/document.h"
#include "riff/header_check.h"
#include "version.h"

// Cleared by the destructor, and only while it still points at the window being destroyed.
TFrmMain* FrmMain = nullptr;

namespace {

// The area below the labels: the dump and the field list share it, one shown at a time.
class ViewArea final : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void resizeEvent(QResizeEvent*) override {
    // Every direct child is given the whole area, so the dump and the field list lie on top of
    // each other and the one shown is the one seen.
    for (QWidget* view : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      view->setGeometry(rect());
  }
};

// Sets the object name and hands the object back, so a control can be made, named and stored in
// one expression.
template <typename T>
T* Named(T* object, const char* name) {
  object->setObjectName(QString::fromLatin1(name));
  return object;
}

}  // namespace

TFrmMain::TFrmMain(QWidget* parent) : QMainWindow(parent) {
  setObjectName("FrmMain");
  setWindowTitle("Tavrel");
  setWindowIcon(AppIcon());
  setAcceptDrops(true);
  // The depth limit for expanding the tree is taken from the current stack size before any control
  // exists.
  expandDepthLimit_ = ExpandDepthLimit(CurrentStackBytes());
  // The menu comes first: BuildControls adds the dump's copy and select actions to the hex view.
  BuildMenu();
  BuildControls();
  FormCreate();
}

TFrmMain::~TFrmMain() {
  if (FrmMain == this) FrmMain = nullptr;
  job->CancelAndWait();  // a search or a save still running ends before the window does
}

void TFrmMain::BuildMenu() {
  menu = Named(menuBar(), "menu");
  mnuFile = Named(menu->addMenu("&File"), "mnuFile");
  itmOpen = Named(mnuFile->addAction("&Open..."), "itmOpen");
  itmOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  mnuRecent = Named(mnuFile->addMenu("Recent &Files"), "mnuRecent");
  itmReload = Named(mnuFile->addAction("&Reload"), "itmReload");
  itmReload->setShortcut(QKeySequence(Qt::Key_F5));
  itmSave = Named(mnuFile->addAction("Save Chunk &Data As..."), "itmSave");
  itmSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  itmFont = Named(mnuFile->addAction("Font..."), "itmFont");
  itmSepF1 = Named(mnuFile->addSeparator(), "itmSepF1");
  itmHex = Named(mnuFile->addAction("Hex View"), "itmHex");
  itmHex->setCheckable(true);
  // Space alone: eventFilter also brings it here from the tree and the field list, which would
  // otherwise take the key for themselves.
  itmHex->setShortcut(QKeySequence(Qt::Key_Space));
  itmSepF2 = Named(mnuFile->addSeparator(), "itmSepF2");
  itmExit = Named(mnuFile->addAction("E&xit"), "itmExit");
  mnuEdit = Named(menu->addMenu("&Edit"), "mnuEdit");
  itmFind = Named(mnuEdit->addAction("&Find..."), "itmFind");
  itmFind->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  itmFindNext = Named(mnuEdit->addAction("Find &Next"), "itmFindNext");
  itmFindNext->setShortcut(QKeySequence(Qt::Key_F3));
  itmFindPrev = Named(mnuEdit->addAction("Find &Previous"), "itmFindPrev");
  itmFindPrev->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
  itmGoTo = Named(mnuEdit->addAction("&Go to Offset..."), "itmGoTo");
  itmGoTo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
  mnuEdit->addSeparator();
  // The dump's commands: their keys act in the dump, so that Ctrl+C in the field list
  // still copies its rows.
  itmCopyHex = Named(mnuEdit->addAction("&Copy Bytes as Hex"), "itmCopyHex");
  itmCopyHex->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  itmCopyText = Named(mnuEdit->addAction("Copy Bytes as &Text"), "itmCopyText");
  itmCopyText->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
  itmSelectAll = Named(mnuEdit->addAction("Select Chunk &Data"), "itmSelectAll");
  itmSelectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  for (QAction* dumpOnly : {itmCopyHex, itmCopyText, itmSelectAll})
    dumpOnly->setShortcutContext(Qt::WidgetShortcut);
  mnuHelp = Named(menu->addMenu("&Help"), "mnuHelp");
  itmHelp = Named(mnuHelp->addAction("&Help"), "itmHelp");
  itmHelp->setShortcut(QKeySequence(Qt::Key_F1));
  sepH1 = Named(mnuHelp->addSeparator(), "sepH1");
  itmAbout = Named(mnuHelp->addAction("&About..."), "itmAbout");

  // Every menu action runs its handler inside GuardedCall.
  connect(itmOpen, &QAction::triggered, this, [this] { GuardedCall([this] { itmOpenClick(); }); });
  connect(itmFont, &QAction::triggered, this, [this] { GuardedCall([this] { itmFontClick(); }); });
  connect(itmHex, &QAction::triggered, this, [this] { GuardedCall([this] { itmHexClick(); }); });
  connect(itmExit, &QAction::triggered, this, [this] { GuardedCall([this] { itmExitClick(); }); });
  connect(itmHelp, &QAction::triggered, this, [this] { GuardedCall([this] { itmHelpClick(); }); });
  connect(itmAbout, &QAction::triggered, this,
          [this] { GuardedCall([this] { itmAboutClick(); }); });
  connect(itmReload, &QAction::triggered, this,
          [this] { GuardedCall([this] { itmReloadClick(); }); });
  connect(itmSave, &QAction::triggered, this, [this] { GuardedCall([this] { itmSaveClick(); }); });
  connect(itmFind, &QAction::triggered, this, [this] { GuardedCall([this] { itmFindClick(); }); });
  connect(itmFindNext, &QAction::triggered, this,
          [this] { GuardedCall([this] { itmFindNextClick(); }); });
  connect(itmFindPrev, &QAction::triggered, this,
          [this] { GuardedCall([this] { itmFindPrevClick(); }); });
  connect(itmGoTo, &QAction::triggered, this, [this] { GuardedCall([this] { itmGoToClick(); }); });
  connect(itmCopyHex, &QAction::triggered, this,
          [this] { GuardedCall([this] { itmCopyHexClick(); }); });
  connect(itmCopyText, &QAction::triggered, this,
          [this] { GuardedCall([this] { itmCopyTextClick(); }); });
  connect(itmSelectAll, &QAction::triggered, this,
          [this] { GuardedCall([this] { itmSelectAllClick(); }); });
  // Reload, Save and the Recent Files menu start disabled.
  itmReload->setEnabled(false);
  itmSave->setEnabled(false);
  mnuRecent->setEnabled(false);

  dlgOpen = Named(new QFileDialog(this), "dlgOpen");
  // Built once and owned by the window; ExistingFile accepts only a file that is already there.
  dlgOpen->setFileMode(QFileDialog::ExistingFile);
  dlgOpen->setAcceptMode(QFileDialog::AcceptOpen);
  dlgFont = Named(new QFontDialog(this), "dlgFont");
  // Only monospaced faces are listed; WithListedFixedFace covers a font drawn with a face outside
  // that list.
  dlgFont->setOption(QFontDialog::MonospacedFonts);
}

void TFrmMain::BuildControls() {
  splitter = Named(new QSplitter(Qt::Horizontal, this), "splitter");
  splitter->setHandleWidth(3);
  // Neither pane can be dragged down to nothing.
  splitter->setChildrenCollapsible(false);
  setCentralWidget(splitter);
  // Both panes are built before either is added to the splitter, and the tree is added first, so
  // it is the left pane.
  BuildTree();
  BuildNodePane();
  splitter->addWidget(tree);
  splitter->addWidget(pnlView);
  // Only the node pane grows with the window; the tree keeps its width.
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({192, 285});
  BuildStatusBar();

  BuildWorkControls();
  BuildFindControls();
  BuildSaveDialog();
  BuildPreviewControls();
  // Adding the actions to the hex view is what makes their WidgetShortcut keys work there.
  for (QAction* dumpOnly : {itmCopyHex, itmCopyText, itmSelectAll}) hexView->addAction(dumpOnly);
  statusValues = Named(new QLabel(status), "statusValues");
  statusValues->setTextFormat(Qt::PlainText);
  // Stretch 2 against the status text's 1: the selection's values get two thirds of the spare
  // room.
  status->addWidget(statusValues, 2);
  connect(hexView, &hexview::HexView::selectionChanged, this,
          [this] { GuardedCall([this] { ShowSelectionStatus(); }); });

  tree->setFocus();
}

void TFrmMain::BuildTree() {
  tree = Named(new ChunkTreeView(splitter), "tree");
  model_ = new ChunkTreeModel(this);
  tree->setModel(model_);
  // One column with no header.
  tree->setHeaderHidden(true);
  // One column as wide as its widest shown row, scrolled sideways when wider than the
  // pane: a stretched column narrower than a deep row's indentation leaves the view
  // without a current row as the keys move.
  tree->header()->setStretchLastSection(false);
  tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  tree->setAccessibleName("Chunks");
  // Every row has one height, so the view does not need to measure each row.
  tree->setUniformRowHeights(true);
  tree->setIndentation(19);
  tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree->setSelectionMode(QAbstractItemView::SingleSelection);
  // Mouse presses arrive at the viewport and keys at the tree itself, so the filter is installed
  // on both.
  tree->viewport()->installEventFilter(this);
  tree->installEventFilter(this);
  // The selection, not the keyboard cursor: focusing the tree makes a node current
  // without selecting it, and that shows nothing.
  connect(tree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { ShowNode(SelectedNode()); });
  KeepCurrentInSight(*tree);
  connect(tree, &QTreeView::expanded, this,
          [this](const QModelIndex& node) { GuardedCall([&] { treeExpanded(node); }); });
}

// The selected node's offsets and sizes above its data: the dump or the field list.
void TFrmMain::BuildNodePane() {
  pnlView = Named(new QWidget(splitter), "pnlView");
  pnlView->setAutoFillBackground(true);
  // Filled with the Base role, the colour the views draw their own background in.
  pnlView->setBackgroundRole(QPalette::Base);
  auto* viewLayout = new QVBoxLayout(pnlView);
  viewLayout->setContentsMargins(0, 0, 0, 0);
  viewLayout->setSpacing(0);

  auto label = [this](const char* name, const char* caption) {
    return Named(new QLabel(QString::fromLatin1(caption), pnlView), name);
  };
  auto valueLabel = [this](const char* name) { return Named(new ValueLabel(pnlView), name); };
  lblTFOfs = label("lblTFOfs", "File Offset:");
  lblTCOfs = label("lblTCOfs", "List Offset:");
  lblFOfs = valueLabel("lblFOfs");
  lblCOfs = valueLabel("lblCOfs");
  lblTSize = label("lblTSize", "Chunk Size:");
  lblSize = valueLabel("lblSize");
  lblTSub = label("lblTSub", "Subchunks:");
  lblSub = valueLabel("lblSub");
  // Plain text that can be selected with the mouse or keyboard, so the values can be copied.
  for (QLabel* value : {lblFOfs, lblCOfs, lblSize, lblSub}) {
    value->setTextFormat(Qt::PlainText);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  }
  pnlOfs = Named(
      new LabelBlock(
          pnlView,
          {{{lblTFOfs, lblFOfs}, {lblTCOfs, lblCOfs}, {lblTSize, lblSize}, {lblTSub, lblSub}}}),
      "pnlOfs");
  viewLayout->addWidget(pnlOfs);

  auto* viewArea = Named(new ViewArea(pnlView), "viewArea");
  // Stretch 1: the view area takes all the height the labels leave.
  viewLayout->addWidget(viewArea, 1);

  // The dump and the field list are both children of viewArea, so its resize gives each of them
  // the whole area.
  hexView = Named(new hexview::HexView(viewArea), "hexView");
  BuildFieldList(viewArea);
}

void TFrmMain::BuildFieldList(QWidget* viewArea) {
  chkView = Named(new FieldListView(viewArea), "chkView");
  fieldList_ = new FieldListModel(this);
  chkView->setModel(fieldList_);
  // A table keeps no layout record per row (its rows all have one height), so that a
  // list of millions of rows is shown and scrolled to its end at once.
  chkView->setShowGrid(false);
  // No word wrap, so each row keeps its single fixed height.
  chkView->setWordWrap(false);
  chkView->setCornerButtonEnabled(false);
  chkView->verticalHeader()->hide();
  chkView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // The row height is taken from the font when the view is built: a 16-pixel line gives 20-pixel
  // rows.
  chkView->verticalHeader()->setDefaultSectionSize(chkView->fontMetrics().height() + 4);
  chkView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Whole rows are selected, several at a time, which is what the Copy branch in eventFilter
  // copies.
  chkView->setSelectionBehavior(QAbstractItemView::SelectRows);
  chkView->setMinimumSize(90, 16);
  // Header clicks neither sort nor select.
  chkView->horizontalHeader()->setSectionsClickable(false);
  chkView->horizontalHeader()->setHighlightSections(false);
  chkView->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  chkView->setAccessibleName("Fields");
  // The filter handles Space and Copy for the field list.
  chkView->installEventFilter(this);
  // Starts hidden, leaving the dump to show in the area.
  chkView->hide();
}

void TFrmMain::BuildStatusBar() {
  status = Named(statusBar(), "status");
  status->setSizeGripEnabled(true);
  statusText = Named(new QLabel(status), "statusText");
  statusText->setTextFormat(Qt::PlainText);  // a path is shown as it is, never as markup
  status->addWidget(statusText, 1);
  btnProblems = Named(new QToolButton(status), "btnProblems");
  // Flat until hovered, with its text beside its icon.
  btnProblems->setAutoRaise(true);
  btnProblems->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  btnProblems->setToolTip(tr("Faults in the file's structure; click to list them"));
  // Starts hidden.
  btnProblems->hide();
  connect(btnProblems, &QToolButton::clicked, this,
          [this] { GuardedCall([this] { ShowProblems(); }); });
  // A permanent widget is kept at the right end and is not covered by temporary messages.
  status->addPermanentWidget(btnProblems);
}

void TFrmMain::closeEvent(QCloseEvent* event) {
  // FormDestroy runs on every close, and the close is always accepted.
  FormDestroy();
  event->accept();
}

void TFrmMain::itmOpenClick() {
  // Prepares the dialog before each showing.
  itmOpenDialog();
  if (dlgOpen->exec() != QDialog::Accepted) return;
  const QStringList files = dlgOpen->selectedFiles();
  // An accepted dialog that gives no file still calls OpenFile, with an empty path.
  OpenFile(files.isEmpty() ? QString() : files.first());
}

void TFrmMain::itmExitClick() {
  close();
}

void TFrmMain::itmHelpClick() {
  // A missing help file gives a warning that shows its path as plain text.
  if (!QFile::exists(helpFile_)) {
    QMessageBox box(QMessageBox::Warning, "Tavrel Help",
                    "The help file could not be found:\n" + helpFile_, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return;
  }
  ShowHelpWindow(this, helpFile_);
}

void TFrmMain::itmAboutClick() {
  // The caption carries only the short version.
  const QString name = QString("Tavrel v") + kTavrelShortVersion;
  // The caption's major.minor cannot tell two releases of one series apart: the full
  // version follows the notice, with the Qt the program runs on (not the one it was built
  // against), which is what a report of a fault needs.
  const QString text =
      name + QString::fromUtf8(", Copyright \u00A9 2026 Norquin\n") +
      QString("Version %1, running on Qt %2")
          .arg(QString::fromLatin1(kTavrelVersion), QString::fromLatin1(qVersion()));
  QMessageBox box(QMessageBox::NoIcon, name, text, QMessageBox::Ok, this);
  // Plain text, so the version strings are never read as markup.
  box.setTextFormat(Qt::PlainText);
  box.setObjectName("aboutBox");
  box.exec();
}

void TFrmMain::ShowError(std::string_view text, const QString& details) {
  QMessageBox box(
      QMessageBox::Critical,
      QString::fromUtf8(riff::kErrorTitle.data(), static_cast<qsizetype>(riff::kErrorTitle.size())),
      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QMessageBox::Ok, this);
  box.setTextFormat(Qt::PlainText);
  box.setObjectName("errorBox");
  if (!details.isEmpty()) {
    box.setInformativeText(details);
    // A file's name is shown as it is, never as markup.
    if (auto* label = box.findChild<QLabel*>("qt_msgbox_informativelabel"))
      label->setTextFormat(Qt::PlainText);
  }
  box.exec();
}

void TFrmMain::dragEnterEvent(QDragEnterEvent* event) {
  const QMimeData* mime = event->mimeData();
  // Only a drag whose first URL is a local file is accepted; any other shows as refused.
  if (mime->hasUrls() && !mime->urls().isEmpty() && mime->urls().first().isLocalFile())
    event->acceptProposedAction();
}

void TFrmMain::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  // Drops are checked again here, since only the first URL is opened.
  if (urls.isEmpty() || !urls.first().isLocalFile()) return;
  event->acceptProposedAction();
  OpenFile(urls.first().toLocalFile());  // further dropped files are ignored
}

bool TFrmMain::eventFilter(QObject* watched, QEvent* event) {
  // Space toggles Hex View whichever control has the focus: the views would otherwise
  // take it for selection or keyboard search.
  if ((watched == tree || watched == chkView) && event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
      // Ignoring the override leaves Space to the shortcut map, so Hex View's own shortcut can
      // fire; the KeyPress branch below handles a press that still reaches the view.
      event->ignore();
      return true;
    }
  }
  if ((watched == tree || watched == chkView) && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
      // Triggering the action keeps its checked state and the view shown in step.
      itmHex->trigger();
      return true;
    }
  }
  // Copy in the field list copies its selected rows. The dump's Ctrl+C action never fires here,
  // because it belongs to the hex view.
  if (watched == chkView && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
    GuardedCall([this] { CopyFieldRows(); });
    return true;
  }
  if (watched == tree && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Asterisk) {
    // "Expand all below", bounded in depth and in the rows one press adds.
    GuardedCall([this] { ExpandAllBelow(); });
    return true;
  }
  if (watched == tree->viewport() && event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // treeMouseDown's result decides whether the press is taken here (true) or goes on to the
    // tree.
    return treeMouseDown(mouse->button(), mouse->position().toPoint());
  }
  return QMainWindow::eventFilter(watched, event);
}
