// Drawing in the dialog dialect: device contexts on a window (its retained
// surface, shown by the toolkit) or on a 1-bit bitmap (a memory context),
// pens, brushes and fonts selected into them, lines, shapes, text, and
// blits with the binary and ternary raster operations. Coordinates are
// client pixels. Texts are UTF-8.
//
// Painting: InvalidateRect adds to a window's update region; once the
// queue is idle (or at once through UpdateWindow) the window gets WM_PAINT,
// whose BeginPaint gives a context clipped to that region and validates it.
//
// A stale or null context or object makes a call fail (FALSE, 0, null or
// CLR_INVALID), never crash.
#ifndef ZT_PLATFORM_UI_DIALOG_GDI_H
#define ZT_PLATFORM_UI_DIALOG_GDI_H
#pragma GCC visibility push(default)

#include <string>

#include "platform/ui/dialog/clipboard.h"
#include "platform/ui/dialog/fonts.h"

namespace zt::ui {

struct HPEN__;
using HPEN = HPEN__*;
struct HRGN__;
using HRGN = HRGN__*;
// Any of the objects a context selects (pen, brush, font, bitmap).
using HGDIOBJ = void*;


inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Pen styles.
inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_NULL = 5;

// Stock objects.
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int SYSTEM_FONT = 13;
inline constexpr int DEFAULT_GUI_FONT = 17;

// Binary raster operations (SetROP2): how a pen or brush meets the pixels.
inline constexpr int R2_BLACK = 1;
inline constexpr int R2_NOTMERGEPEN = 2;
inline constexpr int R2_MASKNOTPEN = 3;
inline constexpr int R2_NOTCOPYPEN = 4;
inline constexpr int R2_MASKPENNOT = 5;
inline constexpr int R2_NOT = 6;
inline constexpr int R2_XORPEN = 7;
inline constexpr int R2_NOTMASKPEN = 8;
inline constexpr int R2_MASKPEN = 9;
inline constexpr int R2_NOTXORPEN = 10;
inline constexpr int R2_NOP = 11;
inline constexpr int R2_MERGENOTPEN = 12;
inline constexpr int R2_COPYPEN = 13;
inline constexpr int R2_MERGEPENNOT = 14;
inline constexpr int R2_MERGEPEN = 15;
inline constexpr int R2_WHITE = 16;

// Ternary raster operations of the blits: bits 16 to 23 are the truth
// table over pattern (brush), source and destination.
inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr DWORD SRCPAINT = 0x00EE0086;
inline constexpr DWORD SRCAND = 0x008800C6;
inline constexpr DWORD SRCINVERT = 0x00660046;
inline constexpr DWORD SRCERASE = 0x00440328;
inline constexpr DWORD NOTSRCCOPY = 0x00330008;
inline constexpr DWORD NOTSRCERASE = 0x001100A6;
inline constexpr DWORD MERGECOPY = 0x00C000CA;
inline constexpr DWORD MERGEPAINT = 0x00BB0226;
inline constexpr DWORD PATCOPY = 0x00F00021;
inline constexpr DWORD PATPAINT = 0x00FB0A09;
inline constexpr DWORD PATINVERT = 0x005A0049;
inline constexpr DWORD DSTINVERT = 0x00550009;
inline constexpr DWORD BLACKNESS = 0x00000042;
inline constexpr DWORD WHITENESS = 0x00FF0062;

// Stretch modes: on shrinking, BLACKONWHITE keeps black pixels (AND),
// WHITEONBLACK keeps white ones (OR), COLORONCOLOR drops the rest.
inline constexpr int BLACKONWHITE = 1;
inline constexpr int WHITEONBLACK = 2;
inline constexpr int COLORONCOLOR = 3;
inline constexpr int HALFTONE = 4;

// Flood fill kinds.
inline constexpr UINT FLOODFILLBORDER = 0;
inline constexpr UINT FLOODFILLSURFACE = 1;

// Polygon fill modes.
inline constexpr int ALTERNATE = 1;
inline constexpr int WINDING = 2;

// Mapping modes: MM_TEXT is one logical unit a pixel, y down; the other
// two map the window's origin and extent onto the viewport's (isotropic
// keeps one scale for both axes, the smaller).
inline constexpr int MM_TEXT = 1;
inline constexpr int MM_ISOTROPIC = 7;
inline constexpr int MM_ANISOTROPIC = 8;

// GetDeviceCaps indices.
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;
// A printer's whole paper and where its printable area starts on it.
inline constexpr int PHYSICALWIDTH = 110;
inline constexpr int PHYSICALHEIGHT = 111;
inline constexpr int PHYSICALOFFSETX = 112;
inline constexpr int PHYSICALOFFSETY = 113;

// DrawText formats (left aligned, top down, always).
inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_TOP = 0x0000;
inline constexpr UINT DT_WORDBREAK = 0x0010;
inline constexpr UINT DT_EXPANDTABS = 0x0040;
inline constexpr UINT DT_NOCLIP = 0x0100;
inline constexpr UINT DT_CALCRECT = 0x0400;

// What a region's combination or invalidation gives back.
inline constexpr int ERROR = 0;
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int COMPLEXREGION = 3;

struct PAINTSTRUCT {
  HDC hdc = nullptr;
  BOOL fErase = FALSE;
  RECT rcPaint;
};

// Objects. A pen of width 0 is one pixel wide.
HPEN CreatePen(int style, int width, COLORREF colour);
BOOL DeleteObject(HPEN pen);
// A stock object (never deleted; DeleteObject of one does nothing); null
// for an unknown index.
HGDIOBJ GetStockObject(int index);
// Deletes a pen, brush, font or bitmap; FALSE for none of them, and for a
// bitmap that a context still holds.
BOOL DeleteObject(HGDIOBJ object);

// Contexts. A window's context draws on its surface (a window without one
// draws where nothing shows); release it with ReleaseDC.
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);
// A memory context like the one given (null: the screen) holding a 1-by-1
// 1-bit bitmap until another is selected.
HDC CreateCompatibleDC(HDC like);
BOOL DeleteDC(HDC dc);
// A memory context drawing on rows its maker holds (see CreateBitmapOnRows),
// which must outlive it; its bitmap goes with DeleteDC, the rows stay.
HDC CreateMemoryDCOnRows(int width, int height, int stride, BOOL set_is_black, void* rows);
// Bitmaps here are 1 bit a pixel, whatever the context.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);

// Selecting gives back the object of that kind selected before; null when
// the object or the context is stale, or (for a bitmap) when the bitmap
// sits in another context or the context is no memory context.
HPEN SelectObject(HDC dc, HPEN pen);
HBRUSH SelectObject(HDC dc, HBRUSH brush);
HFONT SelectObject(HDC dc, HFONT font);
HBITMAP SelectObject(HDC dc, HBITMAP bitmap);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// The object of that kind selected now.
HGDIOBJ GetCurrentObject(HDC dc, UINT kind);
inline constexpr UINT OBJ_PEN = 1;
inline constexpr UINT OBJ_BRUSH = 2;
inline constexpr UINT OBJ_FONT = 6;
inline constexpr UINT OBJ_BITMAP = 7;

// The previous mode; 0 for a stale context or an unknown mode.
int SetROP2(HDC dc, int mode);
int GetROP2(HDC dc);
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);
int SetPolyFillMode(HDC dc, int mode);
COLORREF GetTextColor(HDC dc);
COLORREF GetBkColor(HDC dc);
int GetBkMode(HDC dc);

// Lines from the current position; the end point is not drawn.
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const POINT* points, int count);
// Shapes outlined with the pen and filled with the brush, right and bottom
// excluded.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int corner_width, int corner_height);
BOOL Polygon(HDC dc, const POINT* points, int count);
// The rectangle in the brush, whatever pen and raster operation.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC dc, const RECT* rect);
// The brush over the area with a raster operation of pattern and destination.
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
// The text with its top-left corner at the point, in the text colour, on
// the background colour while the background mode is OPAQUE.
BOOL TextOut(HDC dc, int x, int y, const char* text, int length);
BOOL GetTextExtentPoint32(HDC dc, const char* text, int length, SIZE* size);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);
// CLR_INVALID outside the context's area.
COLORREF GetPixel(HDC dc, int x, int y);
// Fills with the brush from the point: up to the border colour
// (FLOODFILLBORDER) or across the colour (FLOODFILLSURFACE).
BOOL ExtFloodFill(HDC dc, int x, int y, COLORREF colour, UINT kind);
inline BOOL FloodFill(HDC dc, int x, int y, COLORREF border) { return ExtFloodFill(dc, x, y, border, FLOODFILLBORDER); }

// Blits. From a 1-bit source to colour, 0 bits take the destination's text
// colour and 1 bits its background colour; from colour to 1 bit, the
// source's background colour gives 1 and every other colour 0.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int source_x, int source_y, DWORD rop);
// A negative extent mirrors.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int source_x, int source_y,
                int source_width, int source_height, DWORD rop);

// Mapping. The previous mode, or 0 for a stale context or an unknown mode;
// the extents stay what they were (1 by 1 from the start). The Ex calls
// give the previous value through the last argument when it is not null.
int SetMapMode(HDC dc, int mode);
int GetMapMode(HDC dc);
BOOL SetWindowExtEx(HDC dc, int x, int y, SIZE* previous);
BOOL SetViewportExtEx(HDC dc, int x, int y, SIZE* previous);
BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* previous);
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous);
// Logical points to the context's pixels, in place.
BOOL LPtoDP(HDC dc, POINT* points, int count);

// What the device is: a window's context answers for the screen, a memory
// context for its bitmap (its size, 1 bit, one plane), a printer context
// for its printer (printer_dc.h); 0 for a stale context or another index.
int GetDeviceCaps(HDC dc, int index);

// Left-aligned text in the rectangle: "\r\n" and "\n" break lines,
// DT_EXPANDTABS sets tabs every eight average character widths,
// DT_WORDBREAK breaks between words at the rectangle's width (a word wider
// than that stands alone on its line), DT_NOCLIP draws beyond the
// rectangle, DT_CALCRECT only measures (right and bottom set, nothing
// drawn). The text's height; 0 on failure.
int DrawText(HDC dc, const char* text, int length, RECT* rect, UINT format);

// Regions, in client pixels: a rectangle's and an ellipse's (in the box,
// right and bottom excluded), a polygon's filled by ALTERNATE or WINDING.
// Null for bad arguments. DeleteObject frees one; a deleted one fails.
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreatePolygonRgn(const POINT* points, int count, int fill_mode);
BOOL DeleteObject(HRGN region);
BOOL PtInRegion(HRGN region, int x, int y);
// The region's bounding box and its kind (NULLREGION...), ERROR when stale.
int GetRgnBox(HRGN region, RECT* box);
// Adds the region's pixels to the window's update region.
BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);

// Windows (GetClientRect is the core's, window.h).
// Takes the rectangle (null: the whole client) off the update region.
BOOL ValidateRect(HWND hwnd, const RECT* rect);
// WM_PAINT now when the update region is not empty.
BOOL UpdateWindow(HWND hwnd);
// The update region's bounding box; FALSE when it is empty.
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
// Moves the surface's pixels by (dx, dy) within the rectangle (null: the
// client) and invalidates what was uncovered.
BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* rect, const RECT* clip);

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
