// Start-up and shut-down of the main window: the stored font and window placement.
#include <QCoreApplication>
#include <QFile>
#include <QFontDialog>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QStyle>

#include "app/background_job.h"
#include "app/field_list_model.h"
#include "app/font_height.h"
#include "app/frm_main.h"
#include "app/reg_key.h"
#include "descriptions/data_dirs.h"
#include "settings/stored_settings.h"
#include "settings/window_fit.h"

namespace {

constexpr const char* kDefaultFontName = "Lucida Console";
constexpr int kDefaultFontHeight = -11;

placement::Rect ToRect(const QRect& r) {
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// The rectangles of the placement check, gathered from the screens and the style.
placement::WindowFit GatherFit(const QWidget& window, const QRect& outer) {
  placement::WindowFit fit;
  fit.window = ToRect(outer);
  const QStyle* style = window.style();
  fit.captionHeight = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
  fit.captionButtonWidth = style->pixelMetric(QStyle::PM_TitleBarButtonSize, nullptr, &window);
  fit.smallIconWidth = style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &window);
  const auto rects = [](const QScreen& screen) {
    return placement::ScreenRects{ToRect(screen.geometry()), ToRect(screen.availableGeometry())};
  };
  std::optional<placement::ScreenRects> primary;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) primary = rects(*screen);
  std::vector<placement::ScreenRects> screens;
  for (const QScreen* screen : QGuiApplication::screens()) screens.push_back(rects(*screen));
  return placement::WithScreens(fit, primary, screens);
}

}  // namespace

void TFrmMain::FormCreate() {
  FrmMain = this;
  appDir = descriptions::DataDirOf(
      QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString() + "/");
  userDir = descriptions::UserDescriptionDir();
  helpFile_ = QString::fromStdString(appDir) + "Tavrel.hlp";

  RegKey key;
  key.OpenRead();  // when the store cannot be read, every setting keeps its default
  settings::StoredValues stored;
  stored.fontName = key.ReadString(settings::kFontName, settings::kMaxFontNameLength);
  stored.fontHeight = key.ReadInt(settings::kFontHeight);
  stored.winPos = key.ReadInt(settings::kWinPos);
  stored.winSize = key.ReadInt(settings::kWinSize);
  const settings::Startup start = settings::Accept(stored, kDefaultFontName, kDefaultFontHeight);

  QFont font(QString::fromStdString(start.fontName));
  font.setStyleHint(QFont::Monospace);  // a missing face falls back to a fixed-pitch one
  font.setFixedPitch(true);
  SetFontHeight(font, start.fontHeight);
  font = WithListedFixedFace(font);
  dlgFont->setCurrentFont(AsDrawn(font));
  ApplyFont(font, false);

  startFont_ = masterFont_;
  startFontHeight_ = start.fontHeight;
  ReadWorkSettings(key);

  // The window's own minimum (menu, labels, status bar) is settled first, so that the
  // placement check and the stored size see the size the window will really have.
  if (QLayout* own = QMainWindow::layout()) own->activate();
  resize(480, 360);
  move(start.left, start.top);
  if (start.mode == settings::SizeMode::kDesign) return;
  if (start.mode == settings::SizeMode::kFirstStart) {
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
      const placement::Rect r = placement::FirstStartRect(ToRect(primary->availableGeometry()));
      resize(r.right - r.left, r.bottom - r.top);
      move(r.left, r.top);
    }
    return;
  }
  resize(start.width, start.height);
  const placement::WindowFit fit =
      GatherFit(*this, QRect(start.left, start.top, width(), height()));
  if (fit.primary.right > fit.primary.left && !fit.TitleBarVisible()) {
    const placement::Rect r = fit.CenterRect();
    move(r.left, r.top);
    resize(r.right - r.left, r.bottom - r.top);
  }
  if (start.mode == settings::SizeMode::kMaximized)
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TFrmMain::FormDestroy() {
  RegKey key;
  CloseFile();
  if (!key.OpenWrite()) return;
  key.WriteString(settings::kFontName, masterFont_.family().toStdString());
  WriteWorkSettings(key);
  // A height the user did not change goes back as it was read: 0 (the default size) and
  // the positive cell heights have no exact pixel height to be written as.
  key.WriteInt(settings::kFontHeight,
               masterFont_ == startFont_ ? startFontHeight_ : FontHeight(masterFont_));
  // A minimised window is stored as it would be restored.
  const QRect r = isMinimized() ? normalGeometry() : geometry();
  const QPoint at = isMinimized() ? r.topLeft() : pos();
  key.WriteInt(settings::kWinSize, settings::PackWinSize(r.width(), r.height(), isMaximized()));
  key.WriteInt(settings::kWinPos, settings::PackWinPos(at.x(), at.y()));
}
