// The fonts of the tree and the dump, and the Font command.
#include <QFontDialog>
#include <QFontInfo>
#include <QTreeView>

#include "app/font_height.h"
#include "app/frm_main.h"
#include "hexview/hex_view.h"

void TFrmMain::SetFonts() {
  tree->setFont(masterFont_);
  QFont dumpFont = masterFont_;
  const int height = FontHeight(masterFont_);
  SetFontHeight(dumpFont, height + 1);  // one pixel smaller than the tree's
  hexView->SetDumpFont(dumpFont, showHigh);
}

void TFrmMain::ApplyFont(const QFont& font, bool high) {
  masterFont_ = font;
  showHigh = high;
  SetFonts();
}

namespace {

// What the dialog's lists show of a font: a font kept by its pixel size has no point size
// of its own, and the dialog would show its first size instead.
bool SameInDialog(const QFont& a, const QFont& b) {
  return a.family() == b.family() && a.styleName() == b.styleName() && a.weight() == b.weight() &&
         a.style() == b.style() && qFuzzyCompare(a.pointSizeF(), b.pointSizeF());
}

}  // namespace

void TFrmMain::itmFontClick() {
  QFont offered = AsDrawn(masterFont_);
  offered.setPointSizeF(QFontInfo(masterFont_).pointSizeF());
  dlgFont->setCurrentFont(offered);
  // As the dialog shows it: OK with nothing changed keeps the font exactly as it was.
  const QFont shown = dlgFont->currentFont();
  if (dlgFont->exec() != QDialog::Accepted) return;
  if (SameInDialog(dlgFont->selectedFont(), shown)) return;
  QFont chosen = dlgFont->selectedFont();
  chosen.setFixedPitch(true);
  SetFontHeight(chosen, -std::abs(FontHeight(chosen)));
  // A font picked by the user shows bytes 0x80..0xFF as Windows-1252.
  ApplyFont(chosen, true);
}
