// Palettes: their entries, which contexts hold them, and the stock one.
#include "platform/ui/dialog/palettes.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "platform/ui/dialog/gdi_internal.h"

namespace zt::ui {

struct HPALETTE__ {
  std::vector<PALETTEENTRY> entries;
  int holders = 0;  // contexts that have it selected
  bool stock = false;
};

namespace dlg {
namespace {

// Handles are checked by looking up their address here, so a stale pointer is rejected without
// being dereferenced. The set is never destroyed, so it stays usable during static destruction.
std::unordered_set<HPALETTE>& Palettes() {
  static auto* palettes = new std::unordered_set<HPALETTE>;
  return *palettes;
}

}  // namespace

bool IsPalette(HPALETTE palette) { return Palettes().count(palette) != 0; }

HPALETTE StockPalette() {
  static HPALETTE palette = [] {
    const LOGPALETTE black{0x300, 1, {}};
    HPALETTE made = CreatePalette(&black);
    made->entries.push_back(PALETTEENTRY{255, 255, 255, 0});  // black, then white
    made->stock = true;
    return made;
  }();
  return palette;
}

void DropPalette(HDC dc) {
  // The lookup comes first because the context may still hold a pointer to a palette that is gone.
  if (IsPalette(dc->palette) && dc->palette->holders > 0) --dc->palette->holders;
  dc->palette = nullptr;
}

}  // namespace dlg

HPALETTE CreatePalette(const LOGPALETTE* description) {
  // The entries are read past the one-element array, so the caller's block must really hold
  // palNumEntries of them.
  if (!description || description->palNumEntries == 0 || description->palNumEntries > 256) return nullptr;
  auto* palette = new HPALETTE__;
  palette->entries.assign(description->palPalEntry, description->palPalEntry + description->palNumEntries);
  dlg::Palettes().insert(palette);
  return palette;
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL background) {
  (void)background;
  if (!dlg::IsDrawingDc(dc) || !dlg::IsPalette(palette)) return nullptr;
  // Taken before DropPalette clears the field; a context with no live palette reports the stock
  // one.
  HPALETTE before = dlg::IsPalette(dc->palette) ? dc->palette : dlg::StockPalette();
  // Dropping before counting keeps reselection balanced: holders goes 1, 0, 1.
  dlg::DropPalette(dc);
  dc->palette = palette;
  ++palette->holders;
  return before;
}

UINT RealizePalette(HDC dc) { return dlg::IsDrawingDc(dc) ? 0 : GDI_ERROR; }

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
  if (!dlg::IsPalette(palette)) return 0;
  const UINT size = static_cast<UINT>(palette->entries.size());
  if (!entries) return size;
  if (start >= size) return 0;
  // start is below size here, so the subtraction cannot wrap: size 2, start 1, count 5 copies 1.
  const UINT copied = std::min(count, size - start);
  std::copy_n(palette->entries.begin() + start, copied, entries);
  return copied;
}

BOOL DeleteObject(HPALETTE palette) {
  if (!dlg::IsPalette(palette)) return FALSE;
  // Tested before holders, so the stock palette answers TRUE even while selected.
  if (palette->stock) return TRUE;
  if (palette->holders > 0) return FALSE;
  dlg::Palettes().erase(palette);
  delete palette;
  return TRUE;
}

}  // namespace zt::ui
