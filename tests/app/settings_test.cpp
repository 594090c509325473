// The window remembers its font, size and place between runs.
#include <QDir>
#include <QFile>
#include <QFontDialog>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include "app/font_height.h"
#include "app/reg_key.h"
#include "gui_support.h"
#include "hexview/hex_view.h"
#include "settings/stored_settings.h"
#include "support/window_parts.h"

// Each slot rebuilds the stored settings with Reset, builds a fresh main window, and checks either
// what the window read from the store or what closing it wrote back.
class SettingsTest : public QObject {
  Q_OBJECT

 private:
  // The store is read after a window closes, so the checks see what closing it wrote.
  static QSettings Store() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Norquin", "Tavrel");
  }
  // The store is cleared, then only the given keys are written, then it is synced so the next
  // window reads them. With no argument, the window sees a first run.
  static void Reset(const QMap<QString, QVariant>& values = {}) {
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, "Norquin", "Tavrel");
    store.clear();
    for (auto it = values.begin(); it != values.end(); ++it) store.setValue(it.key(), it.value());
    store.sync();
  }
  // Full geometry of the primary screen, not its available area: offScreenWindowIsCentred centres
  // against this rectangle.
  static QRect Primary() { return QGuiApplication::primaryScreen()->geometry(); }

 private slots:
  void firstRunUsesDefaultsAndCentres() {
    Reset();
    TFrmMain frm;
    QCOMPARE(frm.masterFont().family(), QString("Lucida Console"));
    // The dump's font is one height step below the master font: -11 gives -10.
    QCOMPARE(FontHeight(frm.masterFont()), -11);
    QCOMPARE(FontHeight(window_parts::HexView(frm)->font()), -10);
    // Two thirds of the work area (at most 1100 x 750), centred on it.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Integer division comes before doubling. For a 1920 x 1040 work area, 1920/3*2 = 1280 is
    // capped to 1100, and 1040/3*2 = 692 is kept.
    const QSize size(std::min(area.width() / 3 * 2, 1100), std::min(area.height() / 3 * 2, 750));
    QCOMPARE(frm.size(), size);
    // For that example, the left edge is area.left() + (1920 - 1100) / 2 = 410 and the top is
    // area.top() + (1040 - 692) / 2 = 174.
    const QPoint centred(area.left() + (area.width() - size.width()) / 2,
                         area.top() + (area.height() - size.height()) / 2);
    QCOMPARE(frm.pos(), centred);
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    // Showing the window must not move or resize it, so both values are compared again after
    // exposure.
    QCOMPARE(frm.size(), size);
    QCOMPARE(frm.pos(), centred);
    frm.close();
    // Closing stores the size it opened with, packed with the maximised flag off.
    QCOMPARE(Store().value("WinSize").toInt(),
             settings::PackWinSize(size.width(), size.height(), false));
  }

  // A height read from the store goes back unchanged when the font was not changed, even
  // one (0, the default size; 1 and 2, cell heights) that the font cannot report back.
  void untouchedFontHeightIsWrittenAsRead() {
    // Each height gets a fresh window. The inner scope destroys it before the store is read back.
    for (const int height : {0, 1, 2, -11, -20}) {
      Reset({{"FontHeight", height}});
      {
        TFrmMain frm;
        frm.show();
        frm.close();
      }
      QCOMPARE(Store().value("FontHeight").toInt(), height);
    }
    Reset({{"FontHeight", 0}});
    {
      TFrmMain frm;
      frm.show();
      QFont changed = frm.masterFont();
      SetFontHeight(changed, -15);  // changed: the new height is written
      frm.ApplyFont(changed, false);
      frm.close();
    }
    QCOMPARE(Store().value("FontHeight").toInt(), -15);
  }

  // The font dialog opens on the face and style the tree is drawn with: OK without a
  // change keeps the tree upright, whatever the stored face was.
  void fontDialogOpensOnTheFontAsDrawn() {
    for (const QString& face : {QString("Lucida Console"), QString("DejaVu Sans Mono")}) {
      Reset({{"FontName", face}});
      TFrmMain frm;
      frm.show();
      // The font is taken from the tree as drawn, not from the store, because the stored face may
      // not be the face that is drawn.
      const QFontInfo before(window_parts::Tree(frm)->font());
      const QImage treeBefore = window_parts::Tree(frm)->grab().toImage();
      QFont offered;
      // The check after trigger relies on trigger returning only once the dialog has closed. So
      // the timer fires while the dialog is up, records the font it offers and accepts it
      // unchanged.
      QTimer::singleShot(50, [&] {
        auto* dialog = window_parts::Part<QFontDialog>(frm, "dlgFont");
        offered = dialog->currentFont();
        dialog->accept();
      });
      window_parts::Action(frm, "itmFont")->trigger();
      // It opens on the size drawn, in points, not on the first size of its list.
      QCOMPARE(qRound(offered.pointSizeF()), qRound(before.pointSizeF()));
      const QFontInfo after(window_parts::Tree(frm)->font());
      QCOMPARE(after.family(), before.family());
      QCOMPARE(after.styleName(), before.styleName());
      QCOMPARE(after.italic(), false);
      QCOMPARE(after.pixelSize(), before.pixelSize());
      // A pixel comparison of the whole tree catches any restyle that the font fields alone would
      // miss.
      QCOMPARE(window_parts::Tree(frm)->grab().toImage(), treeBefore);
    }
  }

  void closingWritesAndStartingRestores() {
    Reset();
    {
      TFrmMain frm;
      frm.show();
      // Moving and resizing happen after show, so the values written at close come from the live
      // window.
      frm.move(40, 60);
      frm.resize(500, 400);
      QFont chosen("DejaVu Sans Mono");
      SetFontHeight(chosen, -14);
      frm.ApplyFont(chosen, false);
      frm.close();
    }
    {
      QSettings store = Store();
      QCOMPARE(store.value("FontName").toString(), QString("DejaVu Sans Mono"));
      QCOMPARE(store.value("FontHeight").toInt(), -14);
      QCOMPARE(store.value("WinSize").toInt(), settings::PackWinSize(500, 400, false));
      QCOMPARE(store.value("WinPos").toInt(), settings::PackWinPos(40, 60));
    }
    TFrmMain frm;
    QCOMPARE(frm.masterFont().family(), QString("DejaVu Sans Mono"));
    QCOMPARE(FontHeight(frm.masterFont()), -14);
    QCOMPARE(FontHeight(window_parts::Tree(frm)->font()), -14);
    // A stored height of -14 is restored for the tree, and the dump gets -13, one step below.
    QCOMPARE(FontHeight(window_parts::HexView(frm)->font()), -13);
    QCOMPARE(frm.pos(), QPoint(40, 60));
    QCOMPARE(frm.size(), QSize(500, 400));
  }

  void maximisedWindowIsRestoredMaximised() {
    // The stored size is packed with the maximised flag on, and the position is slightly off the
    // screen's corner.
    Reset({{"WinSize", settings::PackWinSize(808, 608, true)},
           {"WinPos", settings::PackWinPos(-4, -4)}});
    TFrmMain frm;
    QVERIFY(frm.windowState() & Qt::WindowMaximized);
    frm.show();
    frm.close();
    QSettings store = Store();
    const int32_t size = store.value("WinSize").toInt();
    // The maximised state is accepted as a stored size whose two halves are both negative.
    QVERIFY(settings::LowHalf(size) < 0 && settings::HighHalf(size) < 0);
  }

  void unreadableValuesCountAsMissing() {
    // Each value fails to parse in its own way: text for a number, a size too large for 32 bits,
    // and a fraction for a packed position. Every key falls back to its default.
    Reset({{"FontName", ""}, {"FontHeight", "big"}, {"WinSize", "99999999999"}, {"WinPos", "1.5"}});
    TFrmMain frm;
    QCOMPARE(frm.masterFont().family(), QString("Lucida Console"));
    QCOMPARE(FontHeight(frm.masterFont()), -11);
    // No size read: the first start's size.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(frm.width(), std::min(area.width() / 3 * 2, 1100));
  }

  void outOfRangeHeightIsIgnored() {
    // The accepted range ends between these two values: -72 falls back to -11, and -71 is kept.
    Reset({{"FontHeight", -72}});
    TFrmMain frm;
    QCOMPARE(FontHeight(frm.masterFont()), -11);
    Reset({{"FontHeight", -71}});
    TFrmMain frm2;
    QCOMPARE(FontHeight(frm2.masterFont()), -71);
  }

  void halvesOfDifferentSignKeepTheDesignSize() {
    // Halves of mixed sign are read neither as a plain size nor as maximised, so the window takes
    // the 480 x 360 design size.
    Reset(
        {{"WinSize", settings::PackHalves(-640, 480)}, {"WinPos", settings::PackWinPos(20, -10)}});
    TFrmMain frm;
    QCOMPARE(frm.size(), QSize(480, 360));
    QCOMPARE(frm.pos(), QPoint(20, -10));  // no placement check
  }

  void offScreenWindowIsCentred() {
    // A position of 5000, 5000 lies off the screen. On a 1920 x 1080 primary screen the window is
    // placed at (760, 390) and keeps its 400 x 300 size.
    Reset({{"WinSize", settings::PackWinSize(400, 300, false)},
           {"WinPos", settings::PackWinPos(5000, 5000)}});
    TFrmMain frm;
    QCOMPARE(frm.pos(), QPoint((Primary().width() - 400) / 2, (Primary().height() - 300) / 2));
    QCOMPARE(frm.size(), QSize(400, 300));
  }

  void unwritableStoreIsSkipped() {
    Reset();
    const QString file = Store().fileName();
    QFile::remove(file);
    // A folder at the store file's path makes opening the store for writing fail.
    QVERIFY(QDir().mkpath(file));  // a folder where the file should be
    {
      RegKey key;
      QVERIFY(!key.OpenWrite());
    }
    {
      TFrmMain frm;
      frm.show();
      frm.close();
    }
    // Closing the window must leave the folder in place.
    QVERIFY(QFileInfo(file).isDir());
    QDir(file).removeRecursively();
  }

  void fontDialogPicksTheMasterFont() {
    Reset();
    TFrmMain frm;
    frm.show();
    QTimer::singleShot(50, [&] {
      QFont chosen("DejaVu Sans Mono");
      // A 12-pixel face becomes master height -12, and the dump gets -11.
      chosen.setPixelSize(12);
      window_parts::Part<QFontDialog>(frm, "dlgFont")->setCurrentFont(chosen);
      window_parts::Part<QFontDialog>(frm, "dlgFont")->accept();
    });
    window_parts::Action(frm, "itmFont")->trigger();
    QCOMPARE(FontHeight(frm.masterFont()), -12);
    QCOMPARE(FontHeight(window_parts::HexView(frm)->font()), -11);
    QVERIFY(window_parts::HexView(frm)->showHigh());
    QVERIFY(window_parts::HexView(frm)->cell().charWidth > 0);
  }
};

QTEST_MAIN(SettingsTest)
#include "settings_test.moc"
