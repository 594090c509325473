// Coming back to work: Recent Files, Reload, the notice when the shown file changes on
// disk, the Open dialog's folder and filters, and the splitter's position.
#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTreeView>

#include "app/background_job.h"
#include "app/chunk_tree_model.h"
#include "app/frm_main.h"
#include "app/reg_key.h"
#include "search/chunk_at.h"

namespace {

constexpr const char* kOpenDir = "OpenDir";
constexpr const char* kTreeWidth = "TreeWidth";
constexpr int kMaxPathLength = 4096;

}  // namespace

const QStringList& TFrmMain::OpenFilters() {
  static const QStringList filters{
      "RIFF files (*.wav *.avi *.webp *.ani *.sf2 *.sf3 *.dls *.rmi *.pal *.rf64)",
      "All files (*)"};
  return filters;
}

void TFrmMain::BuildWorkControls() {
  watcher = new QFileSystemWatcher(this);
  watcher->setObjectName("watcher");
  connect(watcher, &QFileSystemWatcher::fileChanged, this,
          [this](const QString& path) { FileChangedOnDisk(path); });

  pnlChanged = new QWidget(status);
  pnlChanged->setObjectName("pnlChanged");
  auto* row = new QHBoxLayout(pnlChanged);
  row->setContentsMargins(0, 0, 0, 0);
  auto* text = new QLabel("The file has changed on disk.", pnlChanged);
  text->setObjectName("lblChanged");
  btnReload = new QPushButton("Reload", pnlChanged);
  btnReload->setObjectName("btnReload");
  auto* dismiss = new QPushButton("Dismiss", pnlChanged);
  dismiss->setObjectName("btnDismiss");
  row->addWidget(text);
  row->addWidget(btnReload);
  row->addWidget(dismiss);
  connect(btnReload, &QPushButton::clicked, this, [this] { itmReloadClick(); });
  connect(dismiss, &QPushButton::clicked, pnlChanged, &QWidget::hide);
  status->addPermanentWidget(pnlChanged);
  pnlChanged->hide();

  dlgOpen->setNameFilters(OpenFilters());
}

void TFrmMain::ReadWorkSettings(const RegKey& key) {
  for (size_t i = settings::kMaxRecentFiles; i-- > 0;) {
    const auto path = key.ReadString(settings::RecentFileKey(i).c_str(), kMaxPathLength);
    if (path) recentFiles.Add(*path);
  }
  if (const auto dir = key.ReadString(kOpenDir, kMaxPathLength))
    openDir = QString::fromStdString(*dir);
  if (const auto width = key.ReadInt(kTreeWidth); width && *width > 0) {
    const int total = splitter->sizes().value(0) + splitter->sizes().value(1);
    splitter->setSizes({*width, std::max(total - *width, 1)});
  }
  RebuildRecentMenu();
  ReadPreviewSettings(key);
}

void TFrmMain::WriteWorkSettings(RegKey& key) {
  const auto& paths = recentFiles.paths();
  for (size_t i = 0; i < settings::kMaxRecentFiles; ++i)
    key.WriteString(settings::RecentFileKey(i).c_str(),
                    i < paths.size() ? paths[i] : std::string());
  key.WriteString(kOpenDir, openDir.toStdString());
  key.WriteInt(kTreeWidth, splitter->sizes().value(0));
  WritePreviewSettings(key);
}

void TFrmMain::RebuildRecentMenu() {
  mnuRecent->clear();
  const auto& paths = recentFiles.paths();
  for (size_t i = 0; i < paths.size(); ++i) {
    const QString path = QString::fromStdString(paths[i]);
    // "&1" to "1&0": the number is the access key; a '&' of the path is shown as itself.
    const QString number = i < 9 ? QString("&%1").arg(i + 1) : QString("1&0");
    QAction* item = mnuRecent->addAction(number + "  " + QString(path).replace("&", "&&"));
    item->setObjectName(QString("itmRecent%1").arg(i + 1));
    item->setData(path);
    connect(item, &QAction::triggered, this, [this, path] { OpenRecent(path); });
  }
  mnuRecent->setEnabled(!paths.empty());
}

void TFrmMain::OpenRecent(const QString& path) {
  if (!QFileInfo(path).isFile()) {
    // Gone since it was opened: dropped from the list, and opening it says why.
    recentFiles.Remove(path.toStdString());
    RebuildRecentMenu();
  }
  OpenFile(path);
}

void TFrmMain::itmOpenDialog() {
  if (!openDir.isEmpty() && QFileInfo(openDir).isDir()) dlgOpen->setDirectory(openDir);
}

void TFrmMain::FileShown(const QString& path) {
  shownPath = path;
  const QFileInfo info(path);
  recentFiles.Add(info.absoluteFilePath().toStdString());
  openDir = info.absolutePath();
  RebuildRecentMenu();
  itmReload->setEnabled(true);
  itmSave->setEnabled(true);
  pnlChanged->hide();
  watcher->addPath(info.absoluteFilePath());
}

void TFrmMain::FileClosed() {
  job->CancelAndWait();  // a search or export reads the file and the tree that now go
  if (!watcher->files().isEmpty()) watcher->removePaths(watcher->files());
  pnlChanged->hide();
  shownPath.clear();
  itmReload->setEnabled(false);
  itmSave->setEnabled(false);
}

void TFrmMain::FileChangedOnDisk(const QString& path) {
  if (shownPath.isEmpty() || QFileInfo(path) != QFileInfo(shownPath)) return;
  // A file saved by renaming a new one over it leaves the watcher: watch the new one.
  if (QFileInfo::exists(path) && !watcher->files().contains(path)) watcher->addPath(path);
  pnlChanged->show();
}

void TFrmMain::itmReloadClick() {
  if (shownPath.isEmpty()) return;
  // The chunk that was shown is shown again when the new walk still has one there.
  const QModelIndex selected = SelectedNode();
  const bool hadNode = selected.isValid();
  const uint64_t offset =
      hadNode ? model_->tree().node(ChunkTreeModel::NodeOf(selected)).offset : 0;
  const QString path = shownPath;
  OpenFile(path);
  if (!hadNode || !document()) return;
  const int32_t node = search::InnermostChunkAt(model_->tree(), offset);
  if (node != search::kNoNode && model_->tree().node(node).offset == offset) SelectStoreNode(node);
}

void TFrmMain::SelectStoreNode(int32_t node) {
  const QModelIndex index = model_->Reveal(node);
  if (!index.isValid()) return;
  tree->scrollTo(index);  // opens the lists around it
  tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  tree->scrollTo(index);
}
