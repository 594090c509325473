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
#include "app/stored_settings.h"
#include "gui_support.h"
#include "hexview/paint_box.h"

class SettingsTest : public QObject {
  Q_OBJECT

 private:
  static QSettings Store() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Norquin", "Tavrel");
  }
  static void Reset(const QMap<QString, QVariant>& values = {}) {
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, "Norquin", "Tavrel");
    store.clear();
    for (auto it = values.begin(); it != values.end(); ++it) store.setValue(it.key(), it.value());
    store.sync();
  }
  static QRect Primary() { return QGuiApplication::primaryScreen()->geometry(); }

 private slots:
  void firstRunUsesDefaultsAndCentres() {
    Reset();
    TFrmMain frm;
    QCOMPARE(frm.masterFont.family(), QString("Lucida Console"));
    QCOMPARE(FontHeight(frm.masterFont), -11);
    QCOMPARE(FontHeight(frm.hexView->font()), -10);
    QCOMPARE(frm.size(), QSize(100, 100));
    // At 0,0 the title bar's top lies on the work area's edge: centred.
    QCOMPARE(frm.pos(), QPoint((Primary().width() - 100) / 2, (Primary().height() - 100) / 2));
  }

  void closingWritesAndStartingRestores() {
    Reset();
    {
      TFrmMain frm;
      frm.show();
      frm.move(40, 60);
      frm.resize(500, 400);
      frm.masterFont = QFont("DejaVu Sans Mono");
      SetFontHeight(frm.masterFont, -14);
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
    QCOMPARE(frm.masterFont.family(), QString("DejaVu Sans Mono"));
    QCOMPARE(FontHeight(frm.masterFont), -14);
    QCOMPARE(FontHeight(frm.tree->font()), -14);
    QCOMPARE(FontHeight(frm.hexView->font()), -13);
    QCOMPARE(frm.pos(), QPoint(40, 60));
    QCOMPARE(frm.size(), QSize(500, 400));
  }

  void maximisedWindowIsRestoredMaximised() {
    Reset({{"WinSize", settings::PackWinSize(808, 608, true)},
           {"WinPos", settings::PackWinPos(-4, -4)}});
    TFrmMain frm;
    QVERIFY(frm.windowState() & Qt::WindowMaximized);
    frm.show();
    frm.close();
    QSettings store = Store();
    const int32_t size = store.value("WinSize").toInt();
    QVERIFY(settings::LowHalf(size) < 0 && settings::HighHalf(size) < 0);
  }

  void unreadableValuesCountAsMissing() {
    Reset({{"FontName", ""}, {"FontHeight", "big"}, {"WinSize", "99999999999"}, {"WinPos", "1.5"}});
    TFrmMain frm;
    QCOMPARE(frm.masterFont.family(), QString("Lucida Console"));
    QCOMPARE(FontHeight(frm.masterFont), -11);
    QCOMPARE(frm.size(), QSize(100, 100));
  }

  void outOfRangeHeightIsIgnored() {
    Reset({{"FontHeight", -72}});
    TFrmMain frm;
    QCOMPARE(FontHeight(frm.masterFont), -11);
    Reset({{"FontHeight", -71}});
    TFrmMain frm2;
    QCOMPARE(FontHeight(frm2.masterFont), -71);
  }

  void halvesOfDifferentSignKeepTheDesignSize() {
    Reset(
        {{"WinSize", settings::PackHalves(-640, 480)}, {"WinPos", settings::PackWinPos(20, -10)}});
    TFrmMain frm;
    QCOMPARE(frm.size(), QSize(480, 360));
    QCOMPARE(frm.pos(), QPoint(20, -10));  // no placement check
  }

  void offScreenWindowIsCentred() {
    Reset({{"WinSize", settings::PackWinSize(300, 200, false)},
           {"WinPos", settings::PackWinPos(5000, 5000)}});
    TFrmMain frm;
    QCOMPARE(frm.pos(), QPoint((Primary().width() - 300) / 2, (Primary().height() - 200) / 2));
    QCOMPARE(frm.size(), QSize(300, 200));
  }

  void unwritableStoreIsSkipped() {
    Reset();
    const QString file = Store().fileName();
    QFile::remove(file);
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
    QVERIFY(QFileInfo(file).isDir());
    QDir(file).removeRecursively();
  }

  void fontDialogPicksTheMasterFont() {
    Reset();
    TFrmMain frm;
    frm.show();
    QTimer::singleShot(50, [&] {
      QFont chosen("DejaVu Sans Mono");
      chosen.setPixelSize(12);
      frm.dlgFont->setCurrentFont(chosen);
      frm.dlgFont->accept();
    });
    frm.itmFontClick();
    QCOMPARE(FontHeight(frm.masterFont), -12);
    QCOMPARE(FontHeight(frm.hexView->font()), -11);
    QVERIFY(frm.showHigh);
    QVERIFY(frm.cell.charWidth > 0);
  }
};

QTEST_MAIN(SettingsTest)
#include "settings_test.moc"
