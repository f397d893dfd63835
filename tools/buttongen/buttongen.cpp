// Draws the fax client's toolbar button images from plain shapes into the
// arrangement the toolbar kit reads: 23x21-pixel cells, 14 to a row, in the
// order the client defines its buttons, on a 322x86 bitmap of 16 colours
// (4 bits per pixel). Its output is committed as the client's bitmap 999;
// run it again after changing a picture.
//
// Usage: zt_buttongen OUTPUT.bmp
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Draw = std::function<void(QPainter&)>;

// The 16 colours of the bitmap; every picture uses only these.
const QRgb kPalette[16] = {0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080,
                           0xFF008080, 0xFFC0C0C0, 0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
                           0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};
// Taking these from the table by index means a fill or line drawn with them matches a palette
// entry exactly when main reduces the sheet to 16 colours.
const QColor kBlack(kPalette[0]), kGrey(kPalette[8]), kSilver(kPalette[7]), kWhite(kPalette[15]);
const QColor kRed(kPalette[9]), kGreen(kPalette[10]), kYellow(kPalette[11]), kBlue(kPalette[12]);
const QColor kNavy(kPalette[4]), kTeal(kPalette[6]), kMaroon(kPalette[1]), kOlive(kPalette[3]);

// Text lines begin 4 pixels below the top edge and repeat every 3 until the bottom edge is near.
// The default page gets them at y 6, 9, 12 and 15, while a height of 6 leaves room for just one.
// The painter keeps the grey pen and white brush afterwards, so whatever is drawn next has to set
// its own.
void Page(QPainter& p, int x = 5, int y = 2, int w = 12, int h = 16) {
  p.setPen(kBlack);
  p.setBrush(kWhite);
  p.drawRect(x, y, w, h);
  p.setPen(kGrey);
  for (int row = y + 4; row < y + h - 1; row += 3) p.drawLine(x + 2, row, x + w - 3, row);
}
// The point x, y is the left end of the baseline, not the top corner, so the letters stand above
// y. The size is in pixels to keep it independent of the screen's resolution. Where the named font
// is not installed Qt substitutes another, and the pictures with letters come out differently.
void Letter(QPainter& p, const char* text, const QColor& colour, int x = 4, int y = 16, int size = 11) {
  QFont font("DejaVu Sans");
  font.setPixelSize(size);
  font.setBold(true);
  p.setFont(font);
  p.setPen(colour);
  p.drawText(x, y, text);
}
void Arrow(QPainter& p, int dir, const QColor& colour) {  // 0 right, 1 left, 2 down, 3 up
  static const QPolygon right({QPoint(5, 7), QPoint(12, 7), QPoint(12, 3), QPoint(18, 10), QPoint(12, 17),
                               QPoint(12, 13), QPoint(5, 13)});
  // The rotation would otherwise carry over to whatever the same picture draws next; restore also
  // brings back the earlier pen and brush.
  p.save();
  // Turns about the middle of the 23x21 cell. The transformation added last applies first: for dir
  // 2 the tip (18, 10) becomes (7, 0), turns to (0, 7) and lands on (11, 17), pointing down.
  p.translate(11, 10);
  p.rotate(dir == 0 ? 0 : dir == 1 ? 180 : dir == 2 ? 90 : 270);
  p.translate(-11, -10);
  p.setPen(kBlack);
  p.setBrush(colour);
  p.drawPolygon(right);
  p.restore();
}
// A null sign leaves the lens empty, for callers that place their own label elsewhere.
void Glass(QPainter& p, const char* sign) {
  p.setPen(QPen(kBlack, 2));
  p.drawLine(13, 13, 19, 19);
  p.setPen(kBlack);
  p.setBrush(kWhite);
  p.drawEllipse(3, 2, 11, 11);
  if (sign) Letter(p, sign, kBlue, 5, 12, 10);
}
// The percentage does not fit the lens, so it goes on the baseline at y 20, along the foot of the
// cell and over the handle. It has to be drawn after the glass.
void Zoom(QPainter& p, const char* percent) {
  Glass(p, nullptr);
  Letter(p, percent, kRed, 1, 20, 8);
}
void Lamp(QPainter& p, const QColor& colour) {
  p.setPen(kBlack);
  p.setBrush(colour);
  p.drawEllipse(5, 3, 13, 13);
  // The highlight comes after the filled ellipse, which would cover it.
  p.setPen(kWhite);
  p.drawPoint(9, 7);
  p.drawPoint(10, 6);
}
// The sign of degrees gives the direction: positive runs anticlockwise, negative clockwise.
void Turn(QPainter& p, int degrees) {
  Page(p, 7, 5, 9, 12);
  p.setPen(QPen(kBlue, 2));
  p.setBrush(Qt::NoBrush);
  // Qt counts arc angles in sixteenths of a degree from three o'clock, so 90 * 16 starts at the
  // top. A span of 90 ends at nine o'clock, -90 at three o'clock and 180 at the bottom.
  p.drawArc(3, 1, 17, 17, 90 * 16, degrees * 16);
}
void Shape(QPainter& p, int kind) {
  p.setPen(QPen(kBlack, 1));
  // Without a brush only the outline is drawn, and what is already in the cell shows through.
  p.setBrush(Qt::NoBrush);
  switch (kind) {
    case 0: p.drawRect(3, 4, 16, 12); break;
    case 1: p.drawRoundedRect(3, 4, 16, 12, 4, 4); break;
    case 2: p.drawEllipse(3, 4, 16, 12); break;
    case 3: p.setPen(QPen(kBlack, 2)), p.drawLine(4, 16, 18, 4); break;
    // Any kind outside 0 to 3 ends here; the pictures pass 4 for the dashed selection frame.
    default: p.setPen(QPen(kBlack, 1, Qt::DashLine)), p.drawRect(3, 4, 16, 12); break;
  }
}

// In the client's button order.
std::vector<Draw> Pictures() {
  // The position in this list decides the cell, so inserting or removing an entry moves each later
  // picture to another button. Index 13, the paint bucket, ends the first row and index 14, the
  // line, begins the second. Within an entry later shapes cover earlier ones. A change in the
  // number of entries also needs the count in main changed.
  return {
      [](QPainter& p) { Page(p); Letter(p, "*", kYellow, 13, 10, 12); },                       // new document
      [](QPainter& p) { Page(p, 3, 4); Page(p, 8, 1); },                                        // all desk documents
      [](QPainter& p) { p.setPen(kBlack), p.setBrush(kNavy), p.drawRect(4, 3, 14, 14), p.setBrush(kWhite), p.drawRect(7, 4, 8, 5); },  // save
      [](QPainter& p) { p.setPen(kBlack), p.drawEllipse(4, 13, 5, 5), p.drawEllipse(13, 13, 5, 5), p.drawLine(8, 13, 15, 3), p.drawLine(14, 13, 7, 3); },  // cut
      [](QPainter& p) { Page(p, 3, 2, 9, 12); Page(p, 10, 6, 9, 12); },                        // copy
      [](QPainter& p) { p.setPen(kBlack), p.setBrush(kOlive), p.drawRect(3, 4, 12, 14); Page(p, 10, 7, 9, 12); },  // paste
      [](QPainter& p) { p.setPen(kBlack), p.setBrush(kSilver), p.drawRect(3, 9, 17, 7), p.setBrush(kWhite), p.drawRect(6, 3, 11, 6), p.drawRect(6, 14, 11, 5); },  // print
      [](QPainter& p) { Letter(p, "?", kNavy, 7, 17, 15); },                                    // help
      [](QPainter& p) { p.setPen(kBlack), p.setBrush(kRed), p.drawPolygon(QPolygon({QPoint(3, 14), QPoint(11, 6), QPoint(19, 6), QPoint(11, 14)})), p.setBrush(kWhite), p.drawPolygon(QPolygon({QPoint(3, 14), QPoint(7, 10), QPoint(11, 14), QPoint(7, 18)})); },  // eraser
      [](QPainter& p) { p.setPen(kBlack), p.setBrush(kYellow), p.drawPolygon(QPolygon({QPoint(4, 18), QPoint(6, 13), QPoint(16, 3), QPoint(19, 6), QPoint(9, 16)})); },  // pen
      [](QPainter& p) { Shape(p, 4); },                                                         // selection rectangle
      [](QPainter& p) { p.setPen(QPen(kNavy, 1)), p.drawLine(3, 16, 19, 16); QPainterPath s; s.moveTo(4, 13); s.cubicTo(8, 2, 10, 18, 14, 6); s.cubicTo(16, 2, 17, 14, 19, 9); p.setBrush(Qt::NoBrush); p.drawPath(s); },  // signature
      [](QPainter& p) { Letter(p, "A", kBlack, 5, 17, 16); },                                   // text
      [](QPainter& p) { p.setPen(kBlack), p.setBrush(kSilver), p.drawPolygon(QPolygon({QPoint(4, 9), QPoint(10, 3), QPoint(17, 10), QPoint(11, 16)})), p.setBrush(kBlue), p.drawEllipse(16, 13, 4, 5); },  // paint bucket
      [](QPainter& p) { Shape(p, 3); },                                                         // line
      [](QPainter& p) { for (int x = 3; x < 20; x += 2) p.fillRect(x, 3, x % 3 ? 1 : 2, 15, kBlack); },  // barcode
      [](QPainter& p) { Glass(p, nullptr); Letter(p, "1:1", kRed, 1, 20, 8); },                // one to one
      [](QPainter& p) { Shape(p, 0); },                                                         // rectangle
      [](QPainter& p) { Shape(p, 1); },                                                         // round rectangle
      [](QPainter& p) { Shape(p, 2); },                                                         // ellipse
      [](QPainter& p) { Page(p); p.fillRect(7, 4, 9, 4, kTeal); },                             // cover page
      [](QPainter& p) { Page(p, 9, 2); Arrow(p, 0, kGreen); },                                  // import area
      [](QPainter& p) { p.setPen(kBlack), p.setBrush(kSilver), p.drawRect(2, 9, 19, 8), p.fillRect(4, 11, 15, 2, kTeal); Page(p, 6, 2, 11, 6); },  // scan
      [](QPainter& p) { Page(p); Letter(p, "+", kGreen, 12, 20, 12); },                        // blank page
      [](QPainter& p) { Shape(p, 4); Letter(p, "x", kRed, 8, 14, 11); },                       // delete selection
      [](QPainter& p) { Page(p, 3, 2); Arrow(p, 0, kBlue); },                                   // forward document
      [](QPainter& p) { Arrow(p, 2, kBlue); },                                                   // next page
      [](QPainter& p) { Arrow(p, 3, kBlue); },                                                   // previous page
      [](QPainter& p) { Page(p); Arrow(p, 0, kYellow); },                                       // go to
      [](QPainter& p) { Glass(p, "+"); },                                                        // zoom in
      [](QPainter& p) { Glass(p, "-"); },                                                        // zoom out
      [](QPainter& p) { Turn(p, -90); },                                                         // 90 right
      [](QPainter& p) { Turn(p, 90); },                                                          // 90 left
      [](QPainter& p) { Turn(p, 180); },                                                         // 180
      [](QPainter& p) { Page(p, 2, 2); Arrow(p, 0, kRed); },                                    // export area
      [](QPainter& p) { Page(p); Letter(p, "x", kRed, 11, 20, 12); },                          // delete page
      [](QPainter& p) { Page(p, 3, 1, 10, 13); Page(p, 9, 6, 10, 13); Letter(p, "2", kBlue, 11, 18, 8); },  // duplicate
      [](QPainter& p) { Letter(p, "F", kMaroon, 3, 17, 15); Letter(p, "f", kNavy, 13, 17, 11); },  // font
      [](QPainter& p) { p.setPen(kBlack), p.setBrush(kYellow), p.drawRect(3, 3, 16, 11), p.drawPolygon(QPolygon({QPoint(6, 14), QPoint(6, 19), QPoint(11, 14)})); },  // comment
      [](QPainter& p) { p.setPen(QPen(kBlue, 2)), p.setBrush(Qt::NoBrush), p.drawArc(5, 5, 13, 11, 0, 200 * 16); Arrow(p, 1, kBlue); },  // undo
      [](QPainter& p) { Lamp(p, kGreen); },                                                      // new incoming
      [](QPainter& p) { Lamp(p, kYellow); },                                                     // new desk
      [](QPainter& p) { Lamp(p, kRed); },                                                        // failed outgoing
      [](QPainter& p) { Zoom(p, "400"); },
      [](QPainter& p) { Zoom(p, "300"); },
      [](QPainter& p) { Zoom(p, "200"); },
      [](QPainter& p) { p.setPen(kBlack), p.setBrush(kWhite), p.drawRect(2, 5, 15, 11); Arrow(p, 0, kGreen); },  // send
      [](QPainter& p) { Zoom(p, "25"); },
      [](QPainter& p) { Zoom(p, "33"); },
      [](QPainter& p) { Zoom(p, "50"); },
      [](QPainter& p) { p.setPen(kBlack), p.setBrush(kSilver), p.drawEllipse(5, 5, 12, 12), p.setBrush(kWhite), p.drawEllipse(9, 9, 4, 4); Shape(p, 3); },  // drawing settings
      [](QPainter& p) { p.setPen(kBlack), p.setBrush(kTeal), p.drawRect(4, 2, 14, 17); Page(p, 7, 4, 9, 13); },  // log book
      [](QPainter& p) { Page(p); p.setPen(QPen(kRed, 2)), p.drawLine(5, 4, 17, 17), p.drawLine(17, 4, 5, 17); },  // delete document
  };
}

// A 4-bit BMP file of the indexed picture (the toolkit writes 8 bits at least).
QByteArray Bmp4(const QImage& image) {
  // Two pixels share a byte, and BMP rows are padded to a multiple of 4 bytes: 322 pixels need 161
  // bytes and take 164.
  const int w = image.width(), h = image.height(), stride = ((w + 1) / 2 + 3) / 4 * 4;
  QByteArray out;
  // BMP numbers are little-endian; writing them byte by byte gives the same file on any host.
  const auto u16 = [&out](unsigned v) { out.append(char(v & 0xFF)).append(char(v >> 8 & 0xFF)); };
  const auto u32 = [&](unsigned v) { u16(v & 0xFFFF), u16(v >> 16); };
  // The pixels follow the 14-byte file header, the 40-byte info header and 16 colours of 4 bytes,
  // so they start at byte 118.
  const unsigned offset = 14 + 40 + 16 * 4;
  out.append("BM");
  // For the 322x86 sheet the pixels take 164 * 86 = 14104 bytes and the whole file 14222.
  u32(offset + static_cast<unsigned>(stride * h)), u32(0), u32(offset);
  // The positive height declares the rows as stored bottom up, which the loop below has to follow.
  // After it come one plane, 4 bits per pixel and no compression.
  u32(40), u32(static_cast<unsigned>(w)), u32(static_cast<unsigned>(h)), u16(1), u16(4), u32(0);
  // 2835 pixels per metre is about 72 dpi.
  u32(static_cast<unsigned>(stride * h)), u32(2835), u32(2835), u32(16), u32(16);
  // Entries are stored blue, green, red and a zero byte. Their order must stay that of kPalette,
  // because the pixels are indices into it.
  for (QRgb c : kPalette) out.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append(char(0));
  for (int y = h - 1; y >= 0; --y) {
    // The zero fill supplies the padding and lets the two pixels of a byte be combined with OR.
    QByteArray row(stride, 0);
    // The left pixel of a pair takes the high four bits: indices 7 and 15 give 0x7F. This relies
    // on an indexed image whose indices stay below 16, as the 16-entry table in main ensures.
    for (int x = 0; x < w; ++x) row[x / 2] = char(row[x / 2] | (image.pixelIndex(x, y) << (x % 2 ? 0 : 4)));
    out.append(row);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zt_buttongen OUTPUT.bmp\n");
    return 2;
  }
  // Qt reads this when the application object is constructed, so it must be set before; no display
  // is then needed. The object itself is required for drawing text.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  constexpr int kW = 23, kH = 21, kPerRow = 14;
  // Four rows of 21 pixels fill 84 of the 86 lines, and the last two stay silver. Drawing happens
  // in RGB because QPainter cannot paint on an indexed image.
  QImage sheet(kW * kPerRow, 86, QImage::Format_RGB32);
  sheet.fill(kSilver);
  const std::vector<Draw> pictures = Pictures();
  for (size_t i = 0; i < pictures.size(); ++i) {
    // A cell of its own clips shapes that reach past the edge, which would otherwise run into the
    // neighbouring button, and gives each picture a painter with default settings.
    QImage cell(kW, kH, QImage::Format_RGB32);
    cell.fill(kSilver);
    QPainter p(&cell);
    pictures[i](p);
    p.end();
    QPainter s(&sheet);
    // Index 14 gives column 0 and row 1, so it is placed at (0, 21).
    s.drawImage(static_cast<int>(i % kPerRow) * kW, static_cast<int>(i / kPerRow) * kH, cell);
  }
  QVector<QRgb> table(std::begin(kPalette), std::end(kPalette));
  // Threshold mode picks the nearest palette colour for each pixel instead of scattering dots, so
  // smoothed letter edges become plain palette colours too.
  const QImage indexed = sheet.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither | Qt::AvoidDither);
  QFile file(argv[1]);
  // The count is tested first, so a list of the wrong length stops before opening the file, which
  // would empty an existing one.
  if (pictures.size() != 53 || !file.open(QIODevice::WriteOnly) || file.write(Bmp4(indexed)) < 0) {
    std::fprintf(stderr, "zt_buttongen: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
