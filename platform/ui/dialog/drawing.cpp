// What contexts draw: shapes and text go onto a transparent layer first and
// then meet the pixels through the raster operation once per pixel, so an
// inverting frame drawn twice leaves nothing; blits combine pattern, source
// and destination by the operation's truth table.
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/ui/dialog/dialog_internal.h"
#include "platform/ui/dialog/gdi_internal.h"
#include "platform/ui/dialog/printer_internal.h"

namespace zt::ui {
namespace dlg {
namespace {

// The 24 colour bits of a pixel, serving both as white and as the mask that cuts off the alpha
// byte.
constexpr unsigned kWhite = 0xFFFFFF;

bool BitAt(const HBITMAP__& b, int x, int y) { return WhiteAt(b, x, y); }

void SetBit(HBITMAP__& b, int x, int y, bool white) { SetWhite(b, x, y, white); }

// Null when a context that is neither printer nor surface has no detached image. AreaOf turns that
// into an empty rectangle, and ReadPixels and WritePixels return on an empty area before they use
// the pointer.
QImage* WindowPixels(HDC dc) {
  if (dc->kind == HDC__::Kind::Printer) return PageOf(dc);
  if (dc->surface) return &dc->surface->Pixels();
  return dc->detached.isNull() ? nullptr : &dc->detached;
}

// The binary raster operation: code - 1 is the truth table over pen and
// destination bits (index pen * 2 + destination).
unsigned Rop2(int code, unsigned p, unsigned d) {
  // R2_COPYPEN is 13, so t is 12 and the first two terms leave p itself; R2_XORPEN is 7, so t is 6
  // and the middle two give p ^ d. All 24 bits are worked at once.
  const unsigned t = static_cast<unsigned>(code - 1);
  unsigned r = 0;
  if (t & 8) r |= p & d;
  if (t & 4) r |= p & ~d;
  if (t & 2) r |= ~p & d;
  if (t & 1) r |= ~p & ~d;
  return r & kWhite;
}

// The ternary one: bits 16 to 23 over pattern * 4 + source * 2 + destination.
unsigned Rop3(unsigned table, unsigned p, unsigned s, unsigned d) {
  // Shortcuts for common tables, each equal to what the loop below would give.
  switch (table) {
    case 0xCC: return s;
    case 0x33: return ~s & kWhite;
    case 0x66: return s ^ d;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x00: return 0;
    case 0xFF: return kWhite;
    case 0x55: return ~d & kWhite;
    case 0xF0: return p;
    default: break;
  }
  // Each set bit of the table adds the colour bits where pattern, source and destination match the
  // bits of i. Table 0x5A has bits 1, 3, 4 and 6 set, which are the cases where pattern and
  // destination differ, so it gives p ^ d.
  unsigned r = 0;
  for (unsigned i = 0; i < 8; ++i)
    if (table & (1u << i)) r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  // The complements also set the byte above the colour, so it is cut off here.
  return r & kWhite;
}

// Entries with a source bit of 1 sit under 0xCC, their partners with 0 under 0x33; the source
// matters only if the two halves differ. For 0xF0 both come to 0x30, so it does not; for 0xCC they
// are 0x33 and 0, so it does.
bool UsesSource(unsigned table) { return ((table & 0xCC) >> 2) != (table & 0x33); }

QColor ColourOf(COLORREF c) { return QColor::fromRgb(RgbOf(c)); }

// A colour as the context's pixels hold it: a 1-bit one takes the nearer of
// black and white.
unsigned PixelOf(HDC dc, COLORREF c) { return IsMono(dc) ? MonoOf(RgbOf(c)) : RgbOf(c); }

// The brush's pixel that blits combine as their pattern; black for none.
unsigned PatternOf(HDC dc) {
  HBRUSH brush = BrushOf(dc);
  return brush->hollow ? 0 : PixelOf(dc, brush->colour);
}

// Where the context may draw: its area, within BeginPaint's region.
QRect Reach(HDC dc) {
  // Only the bounding box of the clip region. A region with gaps is honoured exactly later, in
  // WritePixels, so this limits the work and not the final shape.
  QRect area = AreaOf(dc);
  if (dc->clipped) area &= dc->clip.boundingRect();
  return area;
}

// The layer over the box (within reach) meets the pixels through rop2;
// pixels the layer leaves transparent stay.
BOOL Layered(HDC dc, const QRect& box, int rop2, const std::function<void(QPainter&)>& draw,
             const QPoint* skip = nullptr) {
  if (!IsDrawingDc(dc)) return FALSE;
  // Cutting the box to the reach first keeps the layer no larger than what can show, however far
  // the shape extends.
  const QRect r = box.normalized() & Reach(dc);
  if (r.isEmpty() || rop2 == R2_NOP) return TRUE;
  QImage layer(r.size(), QImage::Format_ARGB32);
  layer.fill(Qt::transparent);
  {
    // The painter lives in its own scope so that it has finished with the layer before the layer's
    // pixels are changed and read below.
    QPainter painter(&layer);
    // Smoothed edges would leave partly transparent pixels, and the merge below takes whatever is
    // not fully transparent as fully drawn.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    // The callbacks draw in device coordinates, while the layer's pixel 0,0 stands for the top
    // left of r.
    painter.translate(-r.topLeft());
    draw(painter);
  }
  // Made transparent again, the skipped point keeps its destination pixel. With an inverting
  // operation the next joined line can then invert it once instead of undoing it.
  if (skip && r.contains(*skip)) layer.setPixel(*skip - r.topLeft(), 0);
  QImage pixels = ReadPixels(dc, r);
  const bool mono = IsMono(dc);
  for (int y = 0; y < r.height(); ++y) {
    const auto* from = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
    auto* to = reinterpret_cast<QRgb*>(pixels.scanLine(y));
    for (int x = 0; x < r.width(); ++x) {
      if (qAlpha(from[x]) == 0) continue;
      // On a 1-bit context the drawn colour becomes black or white before the operation, so that
      // operation works on the values the bitmap can hold.
      const unsigned p = mono ? MonoOf(from[x] & kWhite) : from[x] & kWhite;
      to[x] = 0xFF000000u | Rop2(rop2, p, to[x] & kWhite);
    }
  }
  WritePixels(dc, r, pixels);
  return TRUE;
}

// Styles other than null, dash and dot come out solid. Only pens wider than one pixel get round
// ends and joins.
QPen PenFor(HDC dc) {
  HPEN pen = PenOf(dc);
  if (pen->style == PS_NULL) return QPen(Qt::NoPen);
  QPen q(ColourOf(pen->colour));
  q.setWidth(pen->width);
  q.setStyle(pen->style == PS_DASH ? Qt::DashLine : pen->style == PS_DOT ? Qt::DotLine : Qt::SolidLine);
  if (pen->width > 1) {
    q.setCapStyle(Qt::RoundCap);
    q.setJoinStyle(Qt::RoundJoin);
  }
  return q;
}

QBrush BrushFor(HDC dc) {
  HBRUSH brush = BrushOf(dc);
  return brush->hollow ? QBrush(Qt::NoBrush) : QBrush(ColourOf(brush->colour));
}

// How far a stroke may spread beyond its geometry, rounded up: 1 for a width of 1, 3 for a width
// of 5. Too small a value would cut the stroke at the edge of the layer.
int PenReach(HDC dc) { return PenOf(dc)->style == PS_NULL ? 0 : PenOf(dc)->width / 2 + 1; }

// A coordinate within what a context takes, so no box overflows.
int Near(LONG v) { return static_cast<int>(std::clamp<LONG>(v, -kFarthest, kFarthest)); }

// Converts each point from the caller's coordinates to device ones; callers check the pointer and
// the count beforehand.
QPolygon PolygonOf(HDC dc, const POINT* points, int count) {
  QPolygon polygon;
  for (int i = 0; i < count; ++i) polygon << DevicePoint(dc, points[i].x, points[i].y);
  return polygon;
}

// The box of right and bottom excluded as the toolkit's rectangle.
QRect ShapeBox(int left, int top, int right, int bottom) {
  // Clamping comes before the subtraction so that it cannot overflow. The toolkit's one-pixel
  // outline falls one past the rectangle's width, hence the extra 1 taken off: 10 to 20 gives a
  // width of 9, and the outline covers pixels 10 to 19.
  left = Near(left), top = Near(top), right = Near(right), bottom = Near(bottom);
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  return QRect(left, top, right - left - 1, bottom - top - 1);
}

// A shape in its box, outlined with the pen and filled with the brush.
BOOL Shape(HDC dc, int left, int top, int right, int bottom,
           const std::function<void(QPainter&, const QRect&)>& draw) {
  if (!IsDrawingDc(dc)) return FALSE;
  // Changes the four values in place from the caller's coordinates to device ones; the order of
  // the corners is settled afterwards by ShapeBox.
  DeviceCorners(dc, left, top, right, bottom);
  const QRect box = ShapeBox(left, top, right, bottom);
  const int grow = PenReach(dc);
  const QPen pen = PenFor(dc);
  const QBrush brush = BrushFor(dc);
  // The right and bottom get one more pixel because the outline lies just past the box's last
  // column and row: a box from 10 with width 9 ends at 18, its outline at 19.
  return Layered(dc, box.adjusted(-grow, -grow, grow + 1, grow + 1), dc->rop2, [&](QPainter& p) {
    p.setPen(pen);
    p.setBrush(brush);
    draw(p, box);
  });
}

// Used for both measuring and drawing, so the two agree. Without a usable font in the context the
// toolkit's default serves.
QFont FontFor(HDC dc) {
  QFont font;
  if (!FontOf(FontOfDc(dc), font)) font = QFont();
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

// A negative length means the text runs to its terminating zero; otherwise the length counts UTF-8
// bytes, not characters.
QString TextOf(const char* text, int length) {
  if (!text) return {};
  return length < 0 ? QString::fromUtf8(text) : QString::fromUtf8(text, length);
}

}  // namespace

// Memory contexts are the 1-bit ones; colours bound for them are reduced to black or white.
bool IsMono(HDC dc) { return dc->kind == HDC__::Kind::Memory; }

// Empty when there is no valid bitmap or no pixel image. The reading and writing functions depend
// on this to avoid a missing target.
QRect AreaOf(HDC dc) {
  if (dc->kind == HDC__::Kind::Memory)
    return IsBitmap(dc->bitmap) ? QRect(0, 0, dc->bitmap->width, dc->bitmap->height) : QRect();
  QImage* pixels = WindowPixels(dc);
  return pixels ? pixels->rect() : QRect();
}

// The result has the size of rect, with its pixel 0,0 at rect's top left. Whatever lies outside
// the context stays white: with rect starting at -2, the first two columns are white.
QImage ReadPixels(HDC dc, const QRect& rect) {
  QImage out(rect.size(), QImage::Format_RGB32);
  out.fill(Qt::white);
  const QRect r = rect & AreaOf(dc);
  if (r.isEmpty()) return out;
  if (dc->kind == HDC__::Kind::Memory) {
    const HBITMAP__& b = *dc->bitmap;
    for (int y = r.top(); y <= r.bottom(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(out.scanLine(y - rect.top()));
      for (int x = r.left(); x <= r.right(); ++x) row[x - rect.left()] = BitAt(b, x, y) ? 0xFFFFFFFFu : 0xFF000000u;
    }
    return out;
  }
  QPainter painter(&out);
  // Copies pixels as they are instead of blending them over the white fill.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(r.topLeft() - rect.topLeft(), *WindowPixels(dc), r);
  return out;
}

// The image must have the layout ReadPixels returns for the same rect. This is where the exact
// clip region takes effect, so drawing that ends here needs no clipping of its own.
void WritePixels(HDC dc, const QRect& rect, const QImage& pixels) {
  QRegion region = QRegion(rect & AreaOf(dc));
  if (dc->clipped) region &= dc->clip;
  if (region.isEmpty()) return;
  if (dc->kind == HDC__::Kind::Memory) {
    HBITMAP__& b = *dc->bitmap;
    // A stock bitmap is left unchanged without an error, so the drawing call above still reports
    // success.
    if (b.stock) return;
    for (const QRect& r : region)
      for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y - rect.top()));
        for (int x = r.left(); x <= r.right(); ++x) SetBit(b, x, y, MonoOf(row[x - rect.left()] & kWhite) == kWhite);
      }
    return;
  }
  QImage* target = WindowPixels(dc);
  QPainter painter(target);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.setClipRegion(region);
  painter.drawImage(rect.topLeft(), pixels);
  // The painter lets go of the image before the surface is told which box has changed.
  painter.end();
  if (dc->surface) dc->surface->Shown(region.boundingRect());
}

}  // namespace dlg

BOOL LineTo(HDC dc, int x, int y) {
  if (!dlg::IsDrawingDc(dc)) return FALSE;
  // The current position is kept in the caller's coordinates and converted at each call, so the
  // start has to be taken before the position moves.
  const QPoint from = dlg::DevicePoint(dc, dc->position.x, dc->position.y), to = dlg::DevicePoint(dc, x, y);
  dc->position = POINT{x, y};
  // The position has moved by now even if both ends fall on the same device pixel and nothing is
  // drawn.
  if (from == to) return TRUE;
  const int grow = dlg::PenReach(dc);
  const QPen pen = dlg::PenFor(dc);
  // The end point belongs to the next line, not this one.
  const bool thin = dlg::PenOf(dc)->width <= 1;
  // The end point is left out only for thin pens; in a thick stroke a single missing pixel would
  // be a hole.
  return dlg::Layered(
      dc, QRect(from, to).normalized().adjusted(-grow, -grow, grow, grow), dc->rop2,
      [&](QPainter& p) {
        p.setPen(pen);
        p.drawLine(from, to);
      },
      thin ? &to : nullptr);
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
  if (!dlg::IsDrawingDc(dc) || !points || count < 2) return FALSE;
  const QPolygon polygon = dlg::PolygonOf(dc, points, count);
  const int grow = dlg::PenReach(dc);
  const QPen pen = dlg::PenFor(dc);
  // The last point is left out for thin pens, as in LineTo, but the current position is neither
  // used nor moved.
  const QPoint last = polygon.last();
  return dlg::Layered(
      dc, polygon.boundingRect().adjusted(-grow, -grow, grow, grow), dc->rop2,
      [&](QPainter& p) {
        p.setPen(pen);
        p.drawPolyline(polygon);
      },
      dlg::PenOf(dc)->width <= 1 ? &last : nullptr);
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  return dlg::Shape(dc, left, top, right, bottom, [](QPainter& p, const QRect& box) { p.drawRect(box); });
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
  return dlg::Shape(dc, left, top, right, bottom, [](QPainter& p, const QRect& box) { p.drawEllipse(box); });
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int corner_width, int corner_height) {
  if (dlg::IsDrawingDc(dc)) {
    // Only the corner sizes need converting to device units; the zero origin is there to satisfy
    // the call and is not used afterwards.
    int x = 0, y = 0;
    dlg::DeviceSpan(dc, x, y, corner_width, corner_height);
  }
  return dlg::Shape(dc, left, top, right, bottom, [&](QPainter& p, const QRect& box) {
    // The corner sizes are full ellipse widths and heights, while the toolkit takes radii: a
    // corner width of 10 gives a radius of 5. Converted sizes may be negative, hence the absolute
    // values.
    p.drawRoundedRect(box, std::abs(corner_width) / 2.0, std::abs(corner_height) / 2.0);
  });
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
  if (!dlg::IsDrawingDc(dc) || !points || count < 2) return FALSE;
  const QPolygon polygon = dlg::PolygonOf(dc, points, count);
  const int grow = dlg::PenReach(dc);
  const QPen pen = dlg::PenFor(dc);
  const QBrush brush = dlg::BrushFor(dc);
  // Decides whether inner areas of a self-crossing outline are filled; a fill mode other than
  // WINDING gives the even-odd rule.
  const Qt::FillRule rule = dc->fill_mode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
  return dlg::Layered(dc, polygon.boundingRect().adjusted(-grow, -grow, grow + 1, grow + 1), dc->rop2,
                      [&](QPainter& p) {
                        p.setPen(pen);
                        p.setBrush(brush);
                        p.drawPolygon(polygon, rule);
                      });
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  if (!dlg::IsDrawingDc(dc) || !rect || !dlg::IsBrush(brush)) return 0;
  // A hollow brush has nothing to paint, which counts as success.
  if (brush->hollow) return 1;
  int left = rect->left, top = rect->top, right = rect->right, bottom = rect->bottom;
  dlg::DeviceCorners(dc, left, top, right, bottom);
  // Corners may come in either order. Right and bottom are excluded, so 10 to 20 fills pixels 10
  // to 19; with no outline to allow for, nothing is taken off as in ShapeBox.
  const QRect box = QRect(QPoint(std::min(left, right), std::min(top, bottom)),
                          QSize(std::abs(right - left), std::abs(bottom - top)));
  if (box.isEmpty()) return 1;
  const QColor colour = dlg::ColourOf(brush->colour);
  // The fill replaces the pixels whatever raster operation the context has selected.
  return dlg::Layered(dc, box, R2_COPYPEN, [&](QPainter& p) { p.fillRect(box, colour); });
}

// The operation complements the destination alone, so inverting the same rectangle twice restores
// it.
BOOL InvertRect(HDC dc, const RECT* rect) {
  if (!rect) return FALSE;
  return PatBlt(dc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, DSTINVERT);
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  if (!dlg::IsDrawingDc(dc)) return FALSE;
  const unsigned table = (rop >> 16) & 0xFF;
  // There is no source here, so operations that depend on one are refused; the 0 passed as source
  // below then cannot affect the result.
  if (dlg::UsesSource(table)) return FALSE;
  dlg::DeviceSpan(dc, x, y, width, height);
  // Negative sizes extend to the left or upwards: x 20 with width -5 covers pixels 15 to 19.
  const QRect r = QRect(QPoint(std::min(x, x + width), std::min(y, y + height)), QSize(std::abs(width), std::abs(height))) &
                  dlg::Reach(dc);
  if (r.isEmpty()) return TRUE;
  const unsigned pattern = dlg::PatternOf(dc);
  QImage pixels = dlg::ReadPixels(dc, r);
  for (int row = 0; row < r.height(); ++row) {
    auto* to = reinterpret_cast<QRgb*>(pixels.scanLine(row));
    for (int col = 0; col < r.width(); ++col) to[col] = 0xFF000000u | dlg::Rop3(table, pattern, 0, to[col] & 0xFFFFFF);
  }
  dlg::WritePixels(dc, r, pixels);
  return TRUE;
}

BOOL TextOut(HDC dc, int x, int y, const char* text, int length) {
  if (!dlg::IsDrawingDc(dc) || !text) return FALSE;
  const QString shown = dlg::TextOf(text, length);
  const QFont font = dlg::FontFor(dc);
  const QFontMetrics metrics(font);
  const QPoint at = dlg::DevicePoint(dc, x, y);
  x = at.x(), y = at.y();
  // The point is the top left of the text. This box also bounds the layer, so parts of glyphs that
  // overhang the advance width are cut.
  const QRect box(x, y, metrics.horizontalAdvance(shown), metrics.height());
  if (box.isEmpty()) return TRUE;
  const QColor ink = dlg::ColourOf(dc->text), paper = dlg::ColourOf(dc->background);
  const bool opaque = dc->mode == OPAQUE;
  // Text is drawn as it is, whatever the pen's raster operation.
  return dlg::Layered(dc, box, R2_COPYPEN, [&](QPainter& p) {
    // In opaque mode the whole box is painted before the text; otherwise the pixels between the
    // strokes stay transparent in the layer and keep the destination.
    if (opaque) p.fillRect(box, paper);
    p.setFont(font);
    p.setPen(ink);
    // The toolkit places text by its baseline, so the ascent is added to the top.
    p.drawText(QPoint(x, y + metrics.ascent()), shown);
  });
}

BOOL GetTextExtentPoint32(HDC dc, const char* text, int length, SIZE* size) {
  if (!dlg::IsDrawingDc(dc) || !text || !size) return FALSE;
  const QFontMetrics metrics(dlg::FontFor(dc));
  *size = SIZE{metrics.horizontalAdvance(dlg::TextOf(text, length)), metrics.height()};
  return TRUE;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) {
  if (!dlg::IsDrawingDc(dc)) return CLR_INVALID;
  const QPoint at = dlg::DevicePoint(dc, x, y);
  x = at.x(), y = at.y();
  if (!dlg::Reach(dc).contains(x, y)) return CLR_INVALID;
  const unsigned rgb = dlg::PixelOf(dc, colour);
  const QRect r(x, y, 1, 1);
  QImage pixel(1, 1, QImage::Format_RGB32);
  pixel.setPixel(0, 0, 0xFF000000u | rgb);
  dlg::WritePixels(dc, r, pixel);
  // Returns the colour as stored, which on a 1-bit context is black or white and may differ from
  // the one asked for.
  return dlg::ColourRefOf(rgb);
}

COLORREF GetPixel(HDC dc, int x, int y) {
  if (!dlg::IsDrawingDc(dc)) return CLR_INVALID;
  const QPoint at = dlg::DevicePoint(dc, x, y);
  x = at.x(), y = at.y();
  // Reading is limited by the context's area alone, not by its clip region as drawing is.
  if (!dlg::AreaOf(dc).contains(x, y)) return CLR_INVALID;
  return dlg::ColourRefOf(dlg::ReadPixels(dc, QRect(x, y, 1, 1)).pixel(0, 0) & 0xFFFFFF);
}

BOOL ExtFloodFill(HDC dc, int x, int y, COLORREF colour, UINT kind) {
  if (!dlg::IsDrawingDc(dc) || (kind != FLOODFILLBORDER && kind != FLOODFILLSURFACE)) return FALSE;
  const QPoint seed = dlg::DevicePoint(dc, x, y);
  x = seed.x(), y = seed.y();
  const QRect area = dlg::Reach(dc);
  if (!area.contains(x, y)) return FALSE;
  // A working copy whose coordinates start at the area's top left; the context changes only when
  // it is written back at the end.
  QImage pixels = dlg::ReadPixels(dc, area);
  const unsigned key = dlg::PixelOf(dc, colour);
  HBRUSH brush = dlg::BrushOf(dc);
  if (brush->hollow) return FALSE;
  const unsigned fill = dlg::PixelOf(dc, brush->colour);
  // The area is only the clip's bounding box, so the exact region is tested too; otherwise the
  // fill could spread across a gap in it.
  const QRegion allowed = dc->clipped ? dc->clip : QRegion(area);
  const int w = area.width(), h = area.height();
  // Marks are needed besides the colours: a filled pixel can still pass the colour test, as when
  // the fill colour equals the key in a surface fill, and the loop would then not end.
  std::vector<unsigned char> seen(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  const auto fillable = [&](int px, int py) {
    if (seen[static_cast<size_t>(py) * w + px]) return false;
    const unsigned v = pixels.pixel(px, py) & 0xFFFFFF;
    // A border fill spreads until it meets the key colour; a surface fill spreads only over the
    // key colour.
    if (kind == FLOODFILLBORDER ? v == key : v != key) return false;
    return allowed.contains(QPoint(px + area.left(), py + area.top()));
  };
  const int sx = x - area.left(), sy = y - area.top();
  // A seed that cannot be filled, such as one on the border colour itself, makes the call fail
  // with nothing changed.
  if (!fillable(sx, sy)) return FALSE;
  // Runs along the rows; each run seeds the rows above and below.
  std::vector<QPoint> stack{QPoint(sx, sy)};
  while (!stack.empty()) {
    const QPoint at = stack.back();
    stack.pop_back();
    // The same point can be pushed more than once, or be covered by another run before its turn,
    // so it is tested again.
    if (!fillable(at.x(), at.y())) continue;
    int left = at.x(), right = at.x();
    while (left > 0 && fillable(left - 1, at.y())) --left;
    while (right < w - 1 && fillable(right + 1, at.y())) ++right;
    for (int px = left; px <= right; ++px) {
      seen[static_cast<size_t>(at.y()) * w + px] = 1;
      pixels.setPixel(px, at.y(), 0xFF000000u | fill);
      // Only the pixels directly above and below are seeded, so the fill does not slip diagonally
      // between two touching border pixels.
      if (at.y() > 0 && fillable(px, at.y() - 1)) stack.emplace_back(px, at.y() - 1);
      if (at.y() < h - 1 && fillable(px, at.y() + 1)) stack.emplace_back(px, at.y() + 1);
    }
  }
  dlg::WritePixels(dc, area, pixels);
  return TRUE;
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int source_x, int source_y,
                int source_width, int source_height, DWORD rop) {
  if (!dlg::IsDrawingDc(dest)) return FALSE;
  const unsigned table = (rop >> 16) & 0xFF;
  const bool uses_source = dlg::UsesSource(table);
  if (uses_source && (!dlg::IsDrawingDc(source) || source_width == 0 || source_height == 0)) return FALSE;
  // Coordinates reach as far as a context's can (27 bits).
  for (const int v : {x, y, width, height, source_x, source_y, source_width, source_height})
    if (v > dlg::kFarthest || v < -dlg::kFarthest) return FALSE;
  if (!uses_source) source_width = width, source_height = height;
  // Sizes become device units here, and a small one may shrink to zero, hence the second check for
  // empty sizes below.
  dlg::DeviceSpan(dest, x, y, width, height);
  if (uses_source) dlg::DeviceSpan(source, source_x, source_y, source_width, source_height);
  else source_width = width, source_height = height;
  if (width == 0 || height == 0) return TRUE;
  if (uses_source && (source_width == 0 || source_height == 0)) return TRUE;
  const int dw = std::abs(width), dh = std::abs(height);
  const int sw = std::abs(source_width), sh = std::abs(source_height);
  const QRect to(std::min(x, x + width), std::min(y, y + height), dw, dh);
  const QRect from(std::min(source_x, source_x + source_width), std::min(source_y, source_y + source_height), sw, sh);
  // Mirrored only when exactly one of the two sizes is negative; two negative ones cancel out.
  const bool mirror_x = (width < 0) != (source_width < 0);
  const bool mirror_y = (height < 0) != (source_height < 0);
  const QRect target = to & dlg::Reach(dest);
  if (target.isEmpty()) return TRUE;
  // The destination is read first because the operation may combine with it, and because pixels
  // the source does not reach must be written back as they were.
  QImage pixels = dlg::ReadPixels(dest, target);

  // Each destination column and row covers a run of source ones.
  struct Run {
    // Both ends are included and count from the left or top of the source rectangle.
    int first, last;
  };
  // Only for the part of the destination that is drawn.
  const auto runs = [](int offset, int number, int count, int source_count, bool mirror) {
    std::vector<Run> out(static_cast<size_t>(number));
    for (int n = 0; n < number; ++n) {
      const int i = offset + n;
      const int logical = mirror ? count - 1 - i : i;
      // The product of two coordinates can exceed 32 bits. Shrinking 10 source pixels to 4 gives
      // the runs 0 to 1, 2 to 4, 5 to 6 and 7 to 9, without gaps or overlaps.
      const long long first = static_cast<long long>(logical) * source_count / count;
      // When stretching, the computed end can fall before the start, so a run keeps at least one
      // pixel: 2 pixels stretched to 4 give 0, 0, 1, 1.
      const long long last = std::max(first, static_cast<long long>(logical + 1) * source_count / count - 1);
      out[static_cast<size_t>(n)] = Run{static_cast<int>(first), static_cast<int>(last)};
    }
    return out;
  };
  // The offset is the distance from the full rectangle's edge to its visible part, so clipping
  // does not shift the scaling.
  const std::vector<Run> columns = runs(target.left() - to.left(), target.width(), dw, sw, mirror_x);
  const std::vector<Run> rows = runs(target.top() - to.top(), target.height(), dh, sh, mirror_y);

  // The source pixels those runs reach, within the source's area.
  QRect reached;
  if (uses_source) {
    // Mirrored runs descend, so both ends are searched for over all of them. The list has at least
    // one run, as an empty target has already returned.
    const auto span = [](const std::vector<Run>& r) {
      int low = r.front().first, high = r.front().last;
      for (const Run& run : r) low = std::min(low, run.first), high = std::max(high, run.last);
      return std::make_pair(low, high);
    };
    const auto [left, right] = span(columns);
    const auto [top, bottom] = span(rows);
    reached = QRect(QPoint(from.left() + left, from.top() + top), QPoint(from.left() + right, from.top() + bottom)) &
              dlg::AreaOf(source);
    if (reached.isEmpty()) return TRUE;
  }
  // This is a copy, as is the destination's, so a blit between overlapping parts of one context
  // reads no pixel it has already changed.
  const QImage pixels_from = uses_source ? dlg::ReadPixels(source, reached) : QImage();

  const bool source_mono = uses_source && dlg::IsMono(source), dest_mono = dlg::IsMono(dest);
  const unsigned source_paper = uses_source ? dlg::RgbOf(source->background) : 0;
  const unsigned ink = dlg::RgbOf(dest->text), paper = dlg::RgbOf(dest->background);
  const unsigned pattern = dlg::PatternOf(dest);
  const int mode = dest->stretch;
  // A colour source meets a 1-bit destination pixel by pixel; a 1-bit
  // source takes the destination's colours once combined.
  const auto before = [&](unsigned v) { return !source_mono && dest_mono ? (v == source_paper ? 0xFFFFFFu : 0u) : v; };
  // A white source bit becomes the destination's background colour and a black one its text
  // colour. It is applied after a run is combined, so that the stretch modes work on the bits
  // themselves.
  const auto after = [&](unsigned v) { return source_mono && !dest_mono ? (v ? paper : ink) : v; };

  for (int row = target.top(); row <= target.bottom(); ++row) {
    const Run& rr = rows[static_cast<size_t>(row - target.top())];
    auto* out = reinterpret_cast<QRgb*>(pixels.scanLine(row - target.top()));
    for (int col = target.left(); col <= target.right(); ++col) {
      unsigned s = 0;
      if (uses_source) {
        const Run& cr = columns[static_cast<size_t>(col - target.left())];
        bool any = false;
        // These two modes take the first source pixel of the run that lies within the source, and
        // stop looking.
        const bool sample = mode == COLORONCOLOR || mode == HALFTONE;
        for (int sy = from.top() + rr.first; sy <= from.top() + rr.last && !(sample && any); ++sy) {
          if (sy < reached.top() || sy > reached.bottom()) continue;
          const auto* in = reinterpret_cast<const QRgb*>(pixels_from.constScanLine(sy - reached.top()));
          for (int sx = from.left() + cr.first; sx <= from.left() + cr.last; ++sx) {
            if (sx < reached.left() || sx > reached.right()) continue;
            const unsigned v = before(in[sx - reached.left()] & 0xFFFFFF);
            // The first pixel starts the result. For a run of one white and one black pixel,
            // BLACKONWHITE then gives black and WHITEONBLACK gives white.
            if (!any) s = v;
            else if (mode == BLACKONWHITE) s &= v;
            else if (mode == WHITEONBLACK) s |= v;
            any = true;
            if (sample) break;
          }
        }
        if (!any) continue;  // nothing of the source lands here
        s = after(s);
      }
      unsigned& d = out[col - target.left()];
      d = 0xFF000000u | dlg::Rop3(table, pattern, s, d & 0xFFFFFF);
    }
  }
  dlg::WritePixels(dest, target, pixels);
  return TRUE;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int source_x, int source_y, DWORD rop) {
  // Sizes of zero or less count as success without drawing, and the source is not checked;
  // mirroring is available only through StretchBlt.
  if (width <= 0 || height <= 0) return dlg::IsDrawingDc(dest) ? TRUE : FALSE;
  return StretchBlt(dest, x, y, width, height, source, source_x, source_y, width, height, rop);
}

}  // namespace zt::ui
