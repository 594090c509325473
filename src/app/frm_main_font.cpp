// The fonts of the tree and the dump, and the Font command.
#include <QFontDialog>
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

void TFrmMain::itmFontClick() {
  dlgFont->setCurrentFont(AsDrawn(masterFont_));
  if (dlgFont->exec() != QDialog::Accepted) return;
  QFont chosen = dlgFont->selectedFont();
  chosen.setFixedPitch(true);
  SetFontHeight(chosen, -std::abs(FontHeight(chosen)));
  // A font picked by the user shows bytes 0x80..0xFF as Windows-1252.
  ApplyFont(chosen, true);
}
