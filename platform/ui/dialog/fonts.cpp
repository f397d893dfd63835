/*
 * Keeps a set of the font handles now in use and turns their descriptions into Qt fonts. A handle
 * is a heap object entered in the set on creation; deletion, reading and conversion look it up
 * there before touching its memory, so a stale or null handle yields a failure result.
 */
#include "platform/ui/dialog/fonts.h"

#include <QFont>
#include <cstring>
#include <unordered_set>

#include "platform/ui/dialog/dialog_internal.h"
#include "platform/ui/dialog/gdi_internal.h"

namespace zt::ui {

struct HFONT__ {
  LOGFONT description;
};

namespace {

std::unordered_set<HFONT>& Fonts() {
  static auto* fonts = new std::unordered_set<HFONT>;
  return *fonts;
}

}  // namespace

HFONT CreateFontIndirect(const LOGFONT* description) {
  if (!description) return nullptr;
  auto* font = new HFONT__{*description};
  font->description.lfFaceName[LF_FACESIZE - 1] = '\0';  // a face name always ends within its field
  Fonts().insert(font);
  return font;
}

BOOL DeleteObject(HFONT font) {
  // Leaving the set comes first: a second delete of the same handle finds nothing and frees
  // nothing.
  if (!Fonts().erase(font)) return FALSE;
  delete font;
  return TRUE;
}

BOOL GetFontDescription(HFONT font, LOGFONT* description) {
  if (!Fonts().count(font) || !description) return FALSE;
  *description = font->description;
  return TRUE;
}

namespace dlg {

bool IsFont(HFONT font) { return Fonts().count(font) != 0; }

bool FontOf(HFONT font, QFont& out) {
  if (!Fonts().count(font)) return false;
  const LOGFONT& d = font->description;
  out = QFont(QString::fromUtf8(d.lfFaceName));
  // A negative height is the character height; a positive one the cell's.
  if (d.lfHeight) out.setPixelSize(std::max(1, static_cast<int>(d.lfHeight < 0 ? -d.lfHeight : d.lfHeight * 4 / 5)));
  // Zero keeps Qt's default weight; others are held to 100..900, so 1000 becomes 900.
  if (d.lfWeight) out.setWeight(static_cast<QFont::Weight>(std::clamp(static_cast<int>(d.lfWeight), 100, 900)));
  out.setItalic(d.lfItalic != 0);
  out.setUnderline(d.lfUnderline != 0);
  out.setStrikeOut(d.lfStrikeOut != 0);
  return true;
}

}  // namespace dlg
}  // namespace zt::ui
