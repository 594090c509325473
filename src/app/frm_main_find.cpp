// Find (by id, text or bytes) off the window's thread, and Go to Offset.
#include <QAction>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QShortcut>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

#include "app/background_job.h"
#include "app/chunk_tree_model.h"
#include "app/find_dialog.h"
#include "app/frm_main.h"
#include "hexview/hex_view.h"
#include "inspector/document.h"
#include "riff/fourcc.h"
#include "search/byte_search.h"
#include "search/chunk_at.h"
#include "search/go_to.h"
#include "search/node_search.h"

namespace {

// Zero for a source that is not a file, which makes byte search and Go to refuse.
uint64_t FileSize(const inspector::Document& document) {
  const auto* file = dynamic_cast<const riff::FileSource*>(&document.file());
  return file ? file->Size() : 0;
}

// For 255, arg gives "255 (0xff)", toUpper makes it "255 (0XFF)", and replace turns it back to
// "255 (0xFF)".
QString OffsetText(uint64_t offset) {
  return QString("%1 (0x%2)").arg(offset).arg(offset, 0, 16).toUpper().replace("0X", "0x");
}

// Said after a match that the search reached by going round the end of the file.
QString WrapNote(bool wrapped, bool forward) {
  if (!wrapped) return {};
  return forward ? " (went on from the start of the file)" : " (went on from the end of the file)";
}

}  // namespace

// The progress timer rewrites the status text every 100 ms with the verb and the job's percent.
// The Esc shortcut is enabled only while a job runs, so at other times Esc keeps its usual
// meaning.
void TFrmMain::BuildFindControls() {
  job = new BackgroundJob(this);
  dlgFind = new FindDialog(this);
  statusWork = new QLabel(status);
  statusWork->setObjectName("statusWork");
  statusWork->setTextFormat(Qt::PlainText);
  status->addPermanentWidget(statusWork);
  progressTimer_ = new QTimer(this);
  progressTimer_->setInterval(100);
  connect(progressTimer_, &QTimer::timeout, this, [this] {
    statusWork->setText(QString("%1 %2%  (Esc cancels)").arg(jobVerb_).arg(job->Percent()));
  });
  // A message of work done stays a while, then goes.
  workMessageTimer_ = new QTimer(this);
  workMessageTimer_->setSingleShot(true);
  workMessageTimer_->setInterval(kWorkMessageMs);
  // A message of work done is cleared 10 s after SayWork last set it.
  connect(workMessageTimer_, &QTimer::timeout, statusWork, &QLabel::clear);
  escCancels_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escCancels_->setEnabled(false);
  connect(escCancels_, &QShortcut::activated, this, [this] { job->Cancel(); });
}

// When job->Start refuses, nothing here changes. The wrapped done callback stops the progress
// timer and disables Esc before the caller's done runs, so the final SayWork text is not
// overwritten by a late tick.
bool TFrmMain::StartJob(const QString& verb, uint64_t total,
                        std::function<void(search::Control&)> work, std::function<void()> done) {
  if (!job->Start(total, std::move(work), [this, done = std::move(done)] {
        progressTimer_->stop();
        escCancels_->setEnabled(false);
        done();
      }))
    return false;
  jobVerb_ = verb;
  // A pending clear from an earlier message would otherwise wipe the new progress text.
  workMessageTimer_->stop();
  statusWork->setText(verb + " 0%  (Esc cancels)");
  escCancels_->setEnabled(true);
  progressTimer_->start();
  return true;
}

// Restarts the timer on each call, so the latest message stays for the full kWorkMessageMs.
void TFrmMain::SayWork(const QString& text) {
  statusWork->setText(text);
  workMessageTimer_->start();
}

void TFrmMain::ForgetWork() {
  progressTimer_->stop();
  escCancels_->setEnabled(false);
  workMessageTimer_->stop();
  statusWork->clear();
}

bool TFrmMain::Busy() const {
  return job->running();
}

void TFrmMain::itmFindClick() {
  if (!document()) return;
  dlgFind->Set(lastFind_.kind, lastFind_.text);
  if (dlgFind->exec() != QDialog::Accepted || dlgFind->text().isEmpty()) return;
  StartFind(dlgFind->kind(), dlgFind->text(), search::Direction::kForward);
}

void TFrmMain::itmFindNextClick() {
  // With nothing searched yet, Find Next opens the Find dialog instead.
  if (lastFind_.text.isEmpty()) return itmFindClick();
  StartFind(lastFind_.kind, lastFind_.text, search::Direction::kForward);
}

void TFrmMain::itmFindPrevClick() {
  if (lastFind_.text.isEmpty()) return itmFindClick();
  StartFind(lastFind_.kind, lastFind_.text, search::Direction::kBackward);
}

// lastFind_ is recorded before the query is checked, so Find Next repeats even a rejected query.
// Id and text kinds search the tree's nodes; the other kinds search the file's bytes.
bool TFrmMain::StartFind(FindKind kind, const QString& text, search::Direction direction) {
  const std::shared_ptr<const inspector::Document> shown = document();
  if (!shown || job->running()) return false;
  lastFind_ = {kind, text};
  const std::string typed = text.toStdString();

  if (kind == FindKind::kId || kind == FindKind::kText) {
    const auto query = kind == FindKind::kId ? search::IdQuery(typed) : search::TextQuery(typed);
    if (!query) {
      SayWork(kind == FindKind::kId ? "A chunk id has one to four characters."
                                    : "Nothing to find.");
      return false;
    }
    const QModelIndex selected = SelectedNode();
    // With no node selected, start is -1: the search begins at the tree's start and never counts
    // as wrapped.
    const int32_t start = selected.isValid() ? ChunkTreeModel::NodeOf(selected) : -1;
    auto found = std::make_shared<search::NodeFound>();
    // The search holds the document: it outlives a file closed meanwhile.
    return StartJob(
        "Searching", shown->tree().size(),
        [shown, query = *query, start, direction, found](search::Control& c) {
          *found = search::FindNode(shown->tree(), &shown->tables(), query, start, direction, c);
        },
        [this, found, text, start, direction] {
          if (found->outcome == search::Outcome::kCancelled) {
            SayWork("Search cancelled.");
          } else if (found->outcome == search::Outcome::kNotFound) {
            SayWork("Not found: " + text);
          } else {
            const bool forward = direction == search::Direction::kForward;
            // A forward search from node 5 that finds node 3, or node 5 itself, has gone round the
            // end.
            const bool wrapped =
                start >= 0 && (forward ? found->node <= start : found->node >= start);
            SayWork("Found: " + text + WrapNote(wrapped, forward));
            SelectStoreNode(found->node);
          }
        });
  }

  // kHexBytes is parsed as hexadecimal pairs; every other kind reaching this point is taken as
  // literal text.
  const auto pattern =
      kind == FindKind::kHexBytes ? search::ParseHexPattern(typed) : search::TextPattern(typed);
  if (!pattern) {
    SayWork("Type the bytes as pairs of hexadecimal digits, such as 52 49 46 46.");
    return false;
  }
  const uint64_t size = FileSize(*shown);
  // An empty file, or a source that is not a file, gives nothing to search and no message.
  if (size == 0) return false;
  // From the byte after the dump's cursor (or before it, going back); else from the
  // shown chunk's data, or the file's start.
  uint64_t from = 0;
  const hexview::ByteSelection& selection = hexView->selection();
  if (!hexView->isHidden() && selection.active()) {
    const uint64_t at = selection.first();
    // The modulo wraps the start. With size 100, a cursor at 99 searching forward starts at 0, and
    // a cursor at 0 searching back starts at 99.
    from = direction == search::Direction::kForward ? (at + 1) % size : (at + size - 1) % size;
  } else if (const QModelIndex node = SelectedNode(); node.isValid()) {
    // The node's UserRole value plus the header size gives the start of its data. It is clamped to
    // size - 1 so that a header ending at the file's end still gives an offset inside the file.
    from = std::min<uint64_t>(node.data(Qt::UserRole).toULongLong() + riff::kHeaderSize, size - 1);
  }
  auto found = std::make_shared<search::BytesFound>();
  const uint64_t length = pattern->size();
  return StartJob(
      "Searching", size,
      [shown, size, pattern = *pattern, from, direction, found](search::Control& c) {
        *found = search::FindBytes(shown->file(), size, pattern, from, direction, c);
      },
      [this, found, text, length, from, direction] {
        if (found->outcome == search::Outcome::kCancelled) {
          SayWork("Search cancelled.");
        } else if (found->outcome == search::Outcome::kNotFound) {
          SayWork("Not found: " + text);
        } else {
          const bool forward = direction == search::Direction::kForward;
          // Compared with the start offset rather than the cursor, so a match at from itself never
          // counts as wrapped.
          const bool wrapped = forward ? found->offset < from : found->offset > from;
          SayWork("Found at offset " + OffsetText(found->offset) + WrapNote(wrapped, forward) +
                  ".");
          ShowBytes(found->offset, length);
        }
      });
}

// Does nothing when no chunk holds the offset. Otherwise it selects the innermost chunk that does,
// then selects the bytes.
void TFrmMain::ShowBytes(uint64_t offset, uint64_t length) {
  const int32_t node = search::InnermostChunkAt(model_->tree(), offset);
  if (node == search::kNoNode) return;
  SelectStoreNode(node);
  // A described chunk shows its fields: the bytes are shown in its dump instead.
  if (chkView->isVisible() && !itmHex->isChecked() &&
      !riff::IsContainer(model_->tree().node(node).id)) {
    hexOnlyFor_ = node;
    ShowNode(SelectedNode());
  }
  SelectDumpBytes(offset, length);
  // Shift and the arrow keys go on from the bytes found.
  if (!hexView->isHidden()) hexView->setFocus();
}

void TFrmMain::itmGoToClick() {
  if (!document()) return;
  bool ok = false;
  const QString typed = QInputDialog::getText(
      this, "Go to Offset", "File offset (decimal, or hexadecimal after 0x):", QLineEdit::Normal,
      lastGoTo_, &ok);
  if (!ok) return;
  lastGoTo_ = typed;
  const auto offset = search::ParseOffset(typed.toStdString());
  if (!offset) {
    ShowNotice("Go to Offset", "\"" + typed + "\" is not an offset.");
    return;
  }
  GoToOffset(*offset);
}

// Rejects offsets at or past the file's size, which is every offset when the size is 0, and
// offsets that no chunk holds. The one-byte selection it makes counts as a cursor alone when
// saving.
bool TFrmMain::GoToOffset(uint64_t offset) {
  const std::shared_ptr<const inspector::Document> shown = document();
  if (!shown) return false;
  const uint64_t size = FileSize(*shown);
  if (offset >= size) {
    ShowNotice("Go to Offset", QString("Offset %1 is outside the file, which is %2 bytes long.")
                                   .arg(OffsetText(offset))
                                   .arg(size));
    return false;
  }
  if (search::InnermostChunkAt(model_->tree(), offset) == search::kNoNode) {
    ShowNotice("Go to Offset", "No chunk holds offset " + OffsetText(offset) + ".");
    return false;
  }
  ShowBytes(offset, 1);
  return true;
}

void TFrmMain::ShowNotice(const QString& title, const QString& text) {
  // Plain text, so a typed offset holding markup shows as typed.
  QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, this);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}
