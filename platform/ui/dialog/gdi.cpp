// Pens, stock objects and contexts: what a context holds and selects.
#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <utility>

#include "platform/ui/dialog/dialog_internal.h"
#include "platform/ui/dialog/gdi_internal.h"

namespace zt::ui {
namespace dlg {
namespace {

// Live pens by address. IsPen only looks a handle up here and never reads through it, so a stale
// pointer can be tested. The set is never destroyed, so it still works during program exit.
std::unordered_set<HPEN>& Pens() {
  static auto* pens = new std::unordered_set<HPEN>;
  return *pens;
}

// NewContext adds and FreeContext removes. Being in this set is what makes a handle a drawing
// context.
std::unordered_set<HDC>& Contexts() {
  static auto* contexts = new std::unordered_set<HDC>;
  return *contexts;
}

// The index, 0 to 5, is also the slot in the cache. Each brush is made on first use and the same
// handle is given from then on.
HBRUSH StockBrush(int index) {
  static HBRUSH brushes[6] = {};
  if (index < WHITE_BRUSH || index > NULL_BRUSH) return nullptr;
  if (!brushes[index]) {
    static const COLORREF colours[5] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128),
                                        RGB(64, 64, 64), RGB(0, 0, 0)};
    // The hollow brush has index 5, one past the end of the colour table, so it must not be looked
    // up there.
    HBRUSH brush = index == NULL_BRUSH ? CreateSolidBrush(0) : CreateSolidBrush(colours[index]);
    brush->hollow = index == NULL_BRUSH;
    brush->stock = true;
    brushes[index] = brush;
  }
  return brushes[index];
}

HPEN StockPen(int index) {
  static HPEN pens[3] = {};
  if (index < WHITE_PEN || index > NULL_PEN) return nullptr;
  // White is index 6, so the black pen, 7, lands in slot 1.
  HPEN& pen = pens[index - WHITE_PEN];
  if (!pen) {
    pen = index == WHITE_PEN ? CreatePen(PS_SOLID, 1, RGB(255, 255, 255))
          : index == BLACK_PEN ? CreatePen(PS_SOLID, 1, RGB(0, 0, 0))
                               : CreatePen(PS_NULL, 1, 0);
    // CreatePen registers the pen, so it can be selected like any other. The mark comes afterwards
    // and keeps DeleteObject from freeing the cached handle.
    pen->stock = true;
  }
  return pen;
}

HFONT StockFont() {
  static HFONT font = [] {
    LOGFONT description;
    description.lfHeight = -13;
    description.lfWeight = FW_NORMAL;
    std::strcpy(description.lfFaceName, "Sans");
    return CreateFontIndirect(&description);
  }();
  return font;
}

HBITMAP StockBitmap() {
  static HBITMAP bitmap = [] {
    const unsigned char white[2] = {0xFF, 0xFF};
    HBITMAP made = CreateBitmap(1, 1, 1, 1, white);
    // One bitmap serves all memory contexts. The stock mark exempts it from the one-context rule
    // in SelectObject.
    made->stock = true;
    return made;
  }();
  return bitmap;
}

// Gives every kind of context its default objects and registers it. The caller fills in what it
// draws on, and FreeContext must end it.
HDC NewContext(HDC__::Kind kind) {
  EnsureApplication();  // text needs the toolkit's fonts
  auto* dc = new HDC__;
  dc->kind = kind;
  dc->pen = StockPen(BLACK_PEN);
  dc->brush = StockBrush(WHITE_BRUSH);
  dc->font = StockFont();
  Contexts().insert(dc);
  return dc;
}

void FreeContext(HDC dc) {
  // The bitmap outlives the context, so its back link is cleared; otherwise it would point at a
  // freed context and could not be selected elsewhere.
  if (IsBitmap(dc->bitmap) && dc->bitmap->selected_into == dc) dc->bitmap->selected_into = nullptr;
  DropPalette(dc);
  if (IsBitmap(dc->own_bitmap)) {
    // A bitmap still marked as held is refused by DeleteObject, so the mark goes first.
    dc->own_bitmap->selected_into = nullptr;
    DeleteObject(dc->own_bitmap);
  }
  Contexts().erase(dc);
  delete dc;
}

}  // namespace

std::unordered_set<HDC>& Lent() {
  static auto* lent = new std::unordered_set<HDC>;
  return *lent;
}

// A lent context passes here but not in IsDrawingDc: the colour and background mode getters answer
// for it, while selecting into it fails.
bool IsLiveDc(HDC dc) { return IsDrawingDc(dc) || Lent().count(dc) != 0; }
LentDc::LentDc(HDC dc) : dc_(dc) { Lent().insert(dc); }
LentDc::~LentDc() { Lent().erase(dc_); }

bool IsPen(HPEN pen) { return Pens().count(pen) != 0; }
// Deleting a pen does not look for contexts that hold it, so the stored handle is checked at each
// use. The context itself must be live, since it is read unchecked.
HPEN PenOf(HDC dc) { return IsPen(dc->pen) ? dc->pen : StockPen(BLACK_PEN); }
HBRUSH BrushOf(HDC dc) { return IsBrush(dc->brush) ? dc->brush : StockBrush(WHITE_BRUSH); }
HFONT FontOfDc(HDC dc) { return IsFont(dc->font) ? dc->font : StockFont(); }
bool IsDrawingDc(HDC dc) { return dc && Contexts().count(dc) != 0; }

HDC MakeWindowDc(HWND hwnd, bool painting) {
  HDC dc = NewContext(HDC__::Kind::Window);
  dc->hwnd = hwnd;
  dc->painting = painting;
  dc->surface = SurfaceOf(hwnd);
  if (!dc->surface) {
    // A window without a surface: drawing lands where nothing shows.
    Wnd* w = WndOf(hwnd);
    const QSize size = w && w->Widget() ? w->Widget()->size() : QSize(1, 1);
    // An empty size would give a null image, so each side is at least 1: a widget of 0 by 20 gets
    // 1 by 20. The fill is needed because a new QImage holds uninitialised pixels.
    dc->detached = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    dc->detached.fill(Qt::white);
  }
  return dc;
}

void FreeWindowDc(HDC dc) {
  if (IsDrawingDc(dc)) FreeContext(dc);
}

HDC MakePrinterDc() { return NewContext(HDC__::Kind::Printer); }

}  // namespace dlg

HPEN CreatePen(int style, int width, COLORREF colour) {
  if (style != PS_SOLID && style != PS_DASH && style != PS_DOT && style != PS_NULL) return nullptr;
  // Width is held between 1 and kFarthest, so 0 and -5 both give 1. The mask drops the top byte of
  // the colour: 0x02FF0000 is kept as 0x00FF0000.
  auto* pen = new HPEN__{style, std::clamp(width, 1, dlg::kFarthest), colour & 0xFFFFFF, false};
  dlg::Pens().insert(pen);
  return pen;
}

BOOL DeleteObject(HPEN pen) {
  if (!dlg::IsPen(pen)) return FALSE;
  // A stock pen reports success but stays, since its cached handle is shared by later contexts.
  if (pen->stock) return TRUE;
  dlg::Pens().erase(pen);
  delete pen;
  return TRUE;
}

HGDIOBJ GetStockObject(int index) {
  if (index >= WHITE_BRUSH && index <= NULL_BRUSH) return dlg::StockBrush(index);
  if (index >= WHITE_PEN && index <= NULL_PEN) return dlg::StockPen(index);
  if (index == SYSTEM_FONT || index == DEFAULT_GUI_FONT) return dlg::StockFont();
  if (index == DEFAULT_PALETTE) return dlg::StockPalette();
  return nullptr;
}

// An untyped handle does not tell its kind, so each kind is asked in turn whether it knows the
// address. The casts pick the typed overload; without them the call would come back here for ever.
BOOL DeleteObject(HGDIOBJ object) {
  if (dlg::IsPen(static_cast<HPEN>(object))) return DeleteObject(static_cast<HPEN>(object));
  if (dlg::IsBrush(static_cast<HBRUSH>(object))) return DeleteObject(static_cast<HBRUSH>(object));
  if (dlg::IsFont(static_cast<HFONT>(object))) return DeleteObject(static_cast<HFONT>(object));
  if (dlg::IsBitmap(static_cast<HBITMAP>(object))) return DeleteObject(static_cast<HBITMAP>(object));
  if (dlg::IsPalette(static_cast<HPALETTE>(object))) return DeleteObject(static_cast<HPALETTE>(object));
  if (dlg::IsRegion(static_cast<HRGN>(object))) return DeleteObject(static_cast<HRGN>(object));
  return FALSE;
}

HDC GetDC(HWND hwnd) {
  if (!dlg::WndOf(hwnd)) return nullptr;
  return dlg::MakeWindowDc(hwnd, false);
}

int ReleaseDC(HWND hwnd, HDC dc) {
  // Liveness is tested first because the other tests read the context. One made by BeginPaint is
  // refused, and so is a window other than the one it was made for.
  if (!dlg::IsDrawingDc(dc) || dc->kind != HDC__::Kind::Window || dc->painting || dc->hwnd != hwnd) return 0;
  dlg::FreeWindowDc(dc);
  return 1;
}

HDC CreateCompatibleDC(HDC like) {
  // The given context is only checked for being live; nothing is copied from it.
  if (like && !dlg::IsDrawingDc(like)) return nullptr;
  HDC dc = dlg::NewContext(HDC__::Kind::Memory);
  dc->bitmap = dlg::StockBitmap();
  return dc;
}

BOOL DeleteDC(HDC dc) {
  // A printer context's job is aborted with its printer if still open.
  if (!dlg::IsDrawingDc(dc) || (dc->kind != HDC__::Kind::Memory && dc->kind != HDC__::Kind::Printer)) return FALSE;
  dlg::FreeContext(dc);
  return TRUE;
}

HDC CreateMemoryDCOnRows(int width, int height, int stride, BOOL set_is_black, void* rows) {
  HBITMAP bitmap = CreateBitmapOnRows(width, height, stride, set_is_black, rows);
  if (!bitmap) return nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, bitmap);
  // From here the context owns the bitmap. FreeContext deletes it even if another bitmap has been
  // selected in the meantime.
  dc->own_bitmap = bitmap;
  return dc;
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  if (!dlg::IsDrawingDc(dc)) return nullptr;
  return CreateBitmap(width, height, 1, 1, nullptr);
}

HPEN SelectObject(HDC dc, HPEN pen) {
  // The context keeps a plain pointer and takes no ownership. The handle given back is the stored
  // one, not the fallback of PenOf, so it may have been deleted since.
  return dlg::IsDrawingDc(dc) && dlg::IsPen(pen) ? std::exchange(dc->pen, pen) : nullptr;
}

HBRUSH SelectObject(HDC dc, HBRUSH brush) {
  return dlg::IsDrawingDc(dc) && dlg::IsBrush(brush) ? std::exchange(dc->brush, brush) : nullptr;
}

HFONT SelectObject(HDC dc, HFONT font) {
  return dlg::IsDrawingDc(dc) && dlg::IsFont(font) ? std::exchange(dc->font, font) : nullptr;
}

HBITMAP SelectObject(HDC dc, HBITMAP bitmap) {
  if (!dlg::IsDrawingDc(dc) || dc->kind != HDC__::Kind::Memory || !dlg::IsBitmap(bitmap)) return nullptr;
  // A bitmap sits in one context at a time (the stock one in any).
  if (!bitmap->stock && bitmap->selected_into && bitmap->selected_into != dc) return nullptr;
  HBITMAP before = dc->bitmap;
  // The old link is cleared before the new one is set. Selecting the bitmap already held passes
  // the test above, and in the opposite order it would end up marked as free.
  if (dlg::IsBitmap(before) && before->selected_into == dc) before->selected_into = nullptr;
  dc->bitmap = bitmap;
  if (!bitmap->stock) bitmap->selected_into = dc;
  return before;
}

// Finds the kind as the untyped DeleteObject does. Palettes and regions are not selected through
// here and give null.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  if (dlg::IsPen(static_cast<HPEN>(object))) return SelectObject(dc, static_cast<HPEN>(object));
  if (dlg::IsBrush(static_cast<HBRUSH>(object))) return SelectObject(dc, static_cast<HBRUSH>(object));
  if (dlg::IsFont(static_cast<HFONT>(object))) return SelectObject(dc, static_cast<HFONT>(object));
  if (dlg::IsBitmap(static_cast<HBITMAP>(object))) return SelectObject(dc, static_cast<HBITMAP>(object));
  return nullptr;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT kind) {
  if (!dlg::IsDrawingDc(dc)) return nullptr;
  switch (kind) {
    case OBJ_PEN: return dlg::PenOf(dc);
    case OBJ_BRUSH: return dlg::BrushOf(dc);
    case OBJ_FONT: return dlg::FontOfDc(dc);
    // Null for a window or printer context, which has no bitmap.
    case OBJ_BITMAP: return dc->bitmap;
    default: return nullptr;
  }
}

int SetROP2(HDC dc, int mode) {
  // Modes run from 1 to 16, so 0 can only mean failure. A refused mode leaves the current one
  // unchanged.
  return dlg::IsDrawingDc(dc) && mode >= R2_BLACK && mode <= R2_WHITE ? std::exchange(dc->rop2, mode) : 0;
}

int GetROP2(HDC dc) { return dlg::IsDrawingDc(dc) ? dc->rop2 : 0; }

int SetStretchBltMode(HDC dc, int mode) {
  return dlg::IsDrawingDc(dc) && mode >= BLACKONWHITE && mode <= HALFTONE ? std::exchange(dc->stretch, mode) : 0;
}

int GetStretchBltMode(HDC dc) { return dlg::IsDrawingDc(dc) ? dc->stretch : 0; }

int SetPolyFillMode(HDC dc, int mode) {
  return dlg::IsDrawingDc(dc) && (mode == ALTERNATE || mode == WINDING) ? std::exchange(dc->fill_mode, mode) : 0;
}

COLORREF GetTextColor(HDC dc) { return dlg::IsLiveDc(dc) ? dc->text : CLR_INVALID; }
COLORREF GetBkColor(HDC dc) { return dlg::IsLiveDc(dc) ? dc->background : CLR_INVALID; }
int GetBkMode(HDC dc) { return dlg::IsLiveDc(dc) ? dc->mode : 0; }

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
  if (!dlg::IsDrawingDc(dc)) return FALSE;
  // Copied out before the position is overwritten. The point is stored as given, with no mapping
  // applied.
  if (previous) *previous = dc->position;
  dc->position = POINT{x, y};
  return TRUE;
}

}  // namespace zt::ui
