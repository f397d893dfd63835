// Draws the administration program's pictures: one 16x16 PNG per image key
// of its image lists (tree node kinds, list row kinds, the no-drop picture
// and the toolbar buttons), from plain shapes. Its output is committed in
// admin/gui/images/; run it again after changing a picture.
//
// Usage: zt_icongen OUTPUT_FOLDER
//
// A collection's picture is a folder with its item's picture on it, so the
// tree tells "Servers" from "Server" at a glance.
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Draw = std::function<void(QPainter&)>;

const QColor kOutline(0x30, 0x30, 0x30);
const QColor kSteel(0xB8, 0xC0, 0xC8);
const QColor kPaper(0xFF, 0xFF, 0xFF);
const QColor kBlue(0x2E, 0x6F, 0xC0);
const QColor kGreen(0x2E, 0xA0, 0x44);
const QColor kRed(0xD0, 0x28, 0x28);
const QColor kGold(0xE8, 0xB8, 0x20);
const QColor kFolder(0xF0, 0xC8, 0x50);
const QColor kSkin(0xF0, 0xC8, 0xA0);

// Callers mostly pass edges at half coordinates, because the 1-wide pen is centred on the edge: a
// left edge at 4.5 covers 4 to 5, exactly one pixel column, and stays sharp under antialiasing.
void Box(QPainter& p, QRectF r, const QColor& fill, qreal radius = 1) {
  p.setPen(QPen(kOutline, 1));
  p.setBrush(fill);
  p.drawRoundedRect(r, radius, radius);
}

void Line(QPainter& p, QPointF a, QPointF b, const QColor& colour, qreal width = 1) {
  // The round caps add half the width beyond both end points, so a line of width 3 reaches 1.5
  // further at each end.
  p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(a, b);
}

void Dot(QPainter& p, QPointF c, qreal r, const QColor& fill) {
  // Without a pen the disc keeps exactly the radius given; an outline would widen it.
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawEllipse(c, r, r);
}

// The two points must differ, since the direction is divided by their distance. The head's tip
// lies 2 beyond the end point and its base 2.5 before it: from (14, 8) to (4, 8) gives a tip at
// (2, 8) and base corners at (6.5, 5) and (6.5, 11).
void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour) {
  Line(p, from, to, colour, 2);
  const QPointF d = to - from;
  const qreal length = std::sqrt(d.x() * d.x() + d.y() * d.y());
  const QPointF u = d / length, n(-u.y(), u.x());
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPolygon(QPolygonF({to + u * 2, to - u * 2.5 + n * 3, to - u * 2.5 - n * 3}));
}

// The top right corner is cut off by 3 units each way, so the rectangle has to be larger than
// that.
void Page(QPainter& p, QRectF r) {
  QPainterPath path;
  path.moveTo(r.topLeft());
  path.lineTo(r.right() - 3, r.top());
  path.lineTo(r.right(), r.top() + 3);
  path.lineTo(r.bottomRight());
  path.lineTo(r.bottomLeft());
  path.closeSubpath();
  p.setPen(QPen(kOutline, 1));
  p.setBrush(kPaper);
  p.drawPath(path);
}

void TextLines(QPainter& p, qreal left, qreal right, qreal top, int count) {
  // Lines lie 2 apart with the first at top: five lines from 4.5 end at 12.5.
  for (int i = 0; i < count; ++i) Line(p, {left, top + 2 * i}, {right, top + 2 * i}, QColor(0x80, 0x80, 0x80));
}

// The pictures of single objects.
void Server(QPainter& p) {
  Box(p, {4.5, 0.5, 8, 15}, kSteel);
  Line(p, {6.5, 3.5}, {10.5, 3.5}, kOutline);
  Line(p, {6.5, 5.5}, {10.5, 5.5}, kOutline);
  Dot(p, {8.5, 12.5}, 1.3, kGreen);
}

void Printer(QPainter& p) {
  Box(p, {4.5, 1.5, 7, 5}, kPaper, 0);
  // Drawn over the first sheet's lower edge, so that sheet seems to enter the machine; the second
  // sheet is drawn later and lies in front.
  Box(p, {0.5, 5.5, 15, 6}, kSteel);
  Box(p, {3.5, 10.5, 9, 4}, kPaper, 0);
  Dot(p, {13, 7.5}, 0.9, kGreen);
}

void Device(QPainter& p) {
  // A line device: a modem box with its handset.
  QPainterPath handset;
  handset.moveTo(2, 6);
  // The curve does not reach its control points: the handset's highest point is y = 2.25, halfway
  // along, not 1.
  handset.cubicTo(4, 1, 12, 1, 14, 6);
  p.setPen(QPen(kOutline, 2.2, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawPath(handset);
  Box(p, {0.5, 7.5, 15, 7}, kSteel);
  Dot(p, {3.5, 11}, 1, kGreen);
  Dot(p, {6.5, 11}, 1, kGold);
  Line(p, {9.5, 10.5}, {13, 10.5}, kOutline);
  Line(p, {9.5, 12.5}, {13, 12.5}, kOutline);
}

// The shoulders run from dx + 1.5 to dx + 11.5, so User's dx of 1.5 centres the figure on x = 8.
// The head comes after the body and covers the top of it.
void Person(QPainter& p, qreal dx, const QColor& shirt) {
  p.setPen(QPen(kOutline, 1));
  p.setBrush(shirt);
  QPainterPath body;
  body.moveTo(dx + 1.5, 15.5);
  body.cubicTo(dx + 1.5, 9.5, dx + 11.5, 9.5, dx + 11.5, 15.5);
  body.closeSubpath();
  p.drawPath(body);
  p.setBrush(kSkin);
  p.drawEllipse(QPointF(dx + 6.5, 5.5), 3, 3.2);
}

void User(QPainter& p) { Person(p, 1.5, kBlue); }

void Group(QPainter& p) {
  // The right-hand figure goes first, so that the left one stands in front of it. They span x = 5
  // to 15 and 1 to 11.
  Person(p, 3.5, kGreen);
  Person(p, -0.5, kBlue);
}

void Gear(QPainter& p, QPointF c, qreal outer, qreal inner, const QColor& fill) {
  QPolygonF teeth;
  // Sixteen points 22.5 degrees apart alternate between the outer and inner radius, which makes
  // eight teeth. With an outer radius of 7.5 around (8, 8), the first tip is at (15.5, 8).
  for (int i = 0; i < 16; ++i) {
    const qreal angle = i * 3.14159265358979 / 8;
    const qreal r = (i % 2) ? inner : outer;
    teeth << c + QPointF(r * std::cos(angle), r * std::sin(angle));
  }
  p.setPen(QPen(kOutline, 1));
  p.setBrush(fill);
  p.drawPolygon(teeth);
  p.setBrush(kPaper);
  p.drawEllipse(c, outer / 3, outer / 3);
}

void Process(QPainter& p) { Gear(p, {8, 8}, 7.5, 5.5, kSteel); }

void Event(QPainter& p) {
  Page(p, {2.5, 0.5, 11, 15});
  TextLines(p, 4.5, 11.5, 4.5, 5);
  // Painted last, so it covers the right ends of the lowest text lines.
  Dot(p, {11.5, 12.5}, 2.5, kRed);
}

void Route(QPainter& p) {
  QPainterPath path;
  path.moveTo(1.5, 13);
  path.cubicTo(1.5, 4, 8, 12, 10, 5);
  p.setPen(QPen(kBlue, 2, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
  p.setPen(Qt::NoPen);
  p.setBrush(kBlue);
  // The curve ends at (10, 5), inside this triangle, so its round cap disappears under the head.
  p.drawPolygon(QPolygonF({QPointF(14.5, 2), QPointF(12.5, 8.5), QPointF(7.5, 4.5)}));
  Dot(p, {1.5, 13.5}, 1.6, kGreen);
}

void NumberMapping(QPainter& p) {
  // A number sign mapped onto another.
  for (qreal x : {2.5, 5.0}) Line(p, {x + 0.5, 3}, {x - 0.5, 10}, kOutline);
  for (qreal y : {5.0, 8.0}) Line(p, {1, y}, {7, y}, kOutline);
  Arrow(p, {6.5, 12.5}, {12, 12.5}, kBlue);
  Box(p, {10.5, 1.5, 5, 7}, kGold, 0.5);
}

void Rate(QPainter& p) {
  p.setPen(QPen(kOutline, 1));
  p.setBrush(kGold);
  p.drawEllipse(QPointF(8, 8), 7, 7);
  p.setPen(QPen(QColor(0x9A, 0x70, 0x00), 1));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(8, 8), 4.5, 4.5);
  Line(p, {8, 5}, {8, 11}, QColor(0x9A, 0x70, 0x00), 1.5);
}

void Destination(QPainter& p) {
  Line(p, {3.5, 1}, {3.5, 15}, kOutline, 1.5);
  p.setPen(QPen(kOutline, 1));
  p.setBrush(kRed);
  p.drawPolygon(QPolygonF({QPointF(4, 1.5), QPointF(14.5, 4.5), QPointF(4, 8.5)}));
  Dot(p, {3.5, 14.5}, 1.5, kOutline);
}

// The narrow ellipse is the meridian. The upper and lower parallels sit half a radius from the
// centre, where a circle is about 0.87 r wide to each side; 0.85 keeps their ends just inside the
// rim.
void Globe(QPainter& p, QPointF c, qreal r) {
  p.setPen(QPen(kOutline, 1));
  p.setBrush(QColor(0x70, 0xB0, 0xE8));
  p.drawEllipse(c, r, r);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(0x1A, 0x50, 0x90), 0.8));
  p.drawEllipse(c, r * 0.45, r);
  p.drawLine(c + QPointF(-r, 0), c + QPointF(r, 0));
  p.drawLine(c + QPointF(-r * 0.85, -r * 0.5), c + QPointF(r * 0.85, -r * 0.5));
  p.drawLine(c + QPointF(-r * 0.85, r * 0.5), c + QPointF(r * 0.85, r * 0.5));
}

void Zone(QPainter& p) { Globe(p, {8, 8}, 7.5); }

void Lcr(QPainter& p) {
  // Least-cost routing: the world with a coin on it.
  Globe(p, {7, 7}, 6.5);
  p.setPen(QPen(kOutline, 1));
  p.setBrush(kGold);
  // Centre 11.5 and radius 4 bring the coin's edge to 15.5, the last position where a 1-wide
  // outline still fits in 16 pixels.
  p.drawEllipse(QPointF(11.5, 11.5), 4, 4);
  Line(p, {11.5, 9.5}, {11.5, 13.5}, QColor(0x9A, 0x70, 0x00), 1.2);
}

void Envelope(QPainter& p, QRectF r) {
  Box(p, r, kPaper, 0);
  p.setPen(QPen(kOutline, 1));
  p.setBrush(Qt::NoBrush);
  // The flap's point lies 1 below the middle: for the rectangle {0.5, 1.5, 11, 7} that is (6, 6).
  p.drawPolyline(QPolygonF({r.topLeft(), QPointF(r.center().x(), r.center().y() + 1), r.topRight()}));
}

void Gateway(QPainter& p) {
  // A gateway address: mail going out to the world.
  Globe(p, {10, 6}, 5.5);
  Envelope(p, {0.5, 7.5, 11, 7});
}

void GatewayUser(QPainter& p) {
  Envelope(p, {0.5, 1.5, 11, 7});
  Person(p, 4, kBlue);
}

void Administrator(QPainter& p) {
  // The installation: a console over its servers.
  Box(p, {0.5, 0.5, 15, 10}, kSteel);
  p.setPen(Qt::NoPen);
  p.setBrush(kBlue);
  p.drawRect(QRectF(2, 2, 12, 7));
  Line(p, {8, 11}, {8, 13}, kOutline, 1.5);
  Box(p, {3.5, 13.5, 9, 2}, kSteel, 0.5);
}

void NoDrop(QPainter& p) {
  p.setPen(QPen(kRed, 2.2));
  p.setBrush(kPaper);
  p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
  // The bar runs about 6.2 from the centre each way, so its ends, caps included, merge into the
  // ring of radius 6.5.
  Line(p, {3.6, 12.4}, {12.4, 3.6}, kRed, 2.2);
}

// The toolbar's pictures.
void Back(QPainter& p) { Arrow(p, {14, 8}, {4, 8}, kGreen); }

void New(QPainter& p) {
  Page(p, {2.5, 1.5, 10, 14});
  p.setPen(Qt::NoPen);
  p.setBrush(kGold);
  QPolygonF star;
  // Ten points 36 degrees apart alternate between radius 3.8 and 1.6 for a five-pointed star. y
  // grows downwards, so starting at minus 90 degrees puts the first tip on top, at (12, 0.2).
  for (int i = 0; i < 10; ++i) {
    const qreal angle = -3.14159265358979 / 2 + i * 3.14159265358979 / 5;
    const qreal r = (i % 2) ? 1.6 : 3.8;
    star << QPointF(12 + r * std::cos(angle), 4 + r * std::sin(angle));
  }
  p.drawPolygon(star);
}

void Cut(QPainter& p) {
  Line(p, {4, 1}, {10, 10.5}, kOutline, 1.3);
  Line(p, {12, 1}, {6, 10.5}, kOutline, 1.3);
  p.setPen(QPen(kRed, 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(4.5, 12.5), 2.5, 2.5);
  p.drawEllipse(QPointF(11.5, 12.5), 2.5, 2.5);
}

void Copy(QPainter& p) {
  Page(p, {0.5, 0.5, 9, 11});
  TextLines(p, 2.5, 6.5, 3.5, 3);
  // The second page hides the lower right part of the first and its text, which makes them look
  // stacked; keep this order.
  Page(p, {6.5, 4.5, 9, 11});
  TextLines(p, 8.5, 12.5, 7.5, 4);
}

void Paste(QPainter& p) {
  Box(p, {1.5, 2.5, 11, 13}, QColor(0xB0, 0x80, 0x50));
  Box(p, {4.5, 0.5, 5, 3}, kSteel, 0.5);
  Page(p, {6.5, 6.5, 9, 9});
  TextLines(p, 8.5, 12.5, 9.5, 3);
}

void Delete(QPainter& p) {
  Line(p, {3, 3}, {13, 13}, kRed, 3);
  Line(p, {13, 3}, {3, 13}, kRed, 3);
}

void Properties(QPainter& p) {
  // A form of fields.
  Box(p, {0.5, 1.5, 15, 13}, kPaper, 0);
  p.setPen(Qt::NoPen);
  p.setBrush(kBlue);
  p.drawRect(QRectF(1, 2, 14, 2.5));
  for (qreal y : {6.5, 10.0}) {
    Line(p, {2.5, y + 1}, {5, y + 1}, kOutline);
    Box(p, {6.5, y, 7, 2.5}, kPaper, 0);
  }
}

void Find(QPainter& p) {
  p.setPen(QPen(kOutline, 1.5));
  p.setBrush(QColor(0xD8, 0xEC, 0xFF));
  p.drawEllipse(QPointF(6.5, 6.5), 4.8, 4.8);
  Line(p, {10, 10}, {14.5, 14.5}, kOutline, 2.5);
}

void ViewLarge(QPainter& p) {
  for (qreal x : {1.5, 9.5})
    for (qreal y : {1.5, 9.5}) Box(p, {x, y, 5, 5}, kBlue, 0.5);
}

void ViewSmall(QPainter& p) {
  for (qreal x : {1.5, 9.5})
    for (qreal y : {2.5, 7.5, 12.5}) {
      // y is the row's middle, so the 3-high box begins 1.5 above it and the line beside it meets
      // its centre.
      Box(p, {x, y - 1.5, 3, 3}, kBlue, 0.3);
      Line(p, {x + 4, y}, {x + 6, y}, kOutline);
    }
}

void ViewList(QPainter& p) {
  for (qreal y : {2.5, 7.5, 12.5}) {
    Box(p, {1.5, y - 1.5, 3, 3}, kBlue, 0.3);
    Line(p, {6, y}, {14.5, y}, kOutline);
  }
}

void ViewDetails(QPainter& p) {
  Box(p, {0.5, 0.5, 15, 3}, kSteel, 0);
  for (qreal y : {6.5, 9.5, 12.5}) {
    Line(p, {1.5, y}, {6.5, y}, kOutline);
    Line(p, {8.5, y}, {14.5, y}, QColor(0x80, 0x80, 0x80));
  }
}

// A collection: the item's picture on a folder, drawn smaller.
Draw Folder(const Draw& item) {
  // The item is captured by copy. The returned function outlives this call, and the argument is
  // often a temporary made from a plain function, so a captured reference would dangle.
  return [item](QPainter& p) {
    p.setPen(QPen(QColor(0x90, 0x70, 0x10), 1));
    p.setBrush(kFolder);
    QPainterPath folder;
    folder.moveTo(0.5, 3.5);
    folder.lineTo(5.5, 3.5);
    folder.lineTo(7, 5);
    folder.lineTo(12.5, 5);
    folder.lineTo(12.5, 13.5);
    folder.lineTo(0.5, 13.5);
    folder.closeSubpath();
    p.drawPath(folder);
    // The shift and scale apply to the item alone; restore gives the painter back its earlier
    // state.
    p.save();
    p.translate(6.5, 6.5);
    // An item's point (x, y) lands at (6.5 + 0.6x, 6.5 + 0.6y), so its 16x16 area fills about 6.5
    // to 16.1 and overhangs the folder's lower right corner. Pen widths shrink too: 1 becomes 0.6.
    p.scale(0.6, 0.6);
    item(p);
    p.restore();
  };
}

// The key is also the file name without its extension.
struct Picture {
  const char* key;
  Draw draw;
};

// Keys must stay distinct, since a repeated one would overwrite the earlier picture's file. The
// order affects only which files exist when a write fails.
std::vector<Picture> Pictures() {
  return {
      {"Administrator", Administrator},
      {"Groups", Folder(Group)},
      {"Group", Group},
      {"Routes", Folder(Route)},
      {"Route", Route},
      {"LCR", Lcr},
      {"Zone", Zone},
      {"Rates", Folder(Rate)},
      {"Rate", Rate},
      {"Destinations", Folder(Destination)},
      {"Destination", Destination},
      {"NumberMappings", Folder(NumberMapping)},
      {"NumberMapping", NumberMapping},
      {"Gateways", Folder(Gateway)},
      {"Gateway", Gateway},
      {"GatewayUser", GatewayUser},
      {"Servers", Folder(Server)},
      {"Server", Server},
      {"Users", Folder(User)},
      {"User", User},
      {"Printers", Folder(Printer)},
      {"Printer", Printer},
      {"Devices", Folder(Device)},
      {"Device", Device},
      {"Processes", Folder(Process)},
      {"Process", Process},
      {"Events", Folder(Event)},
      {"Event", Event},
      {"NoDrop", NoDrop},
      {"Back", Back},
      {"New", New},
      {"Cut", Cut},
      {"Copy", Copy},
      {"Paste", Paste},
      {"Delete", Delete},
      {"Properties", Properties},
      {"ViewLarge", ViewLarge},
      {"ViewSmall", ViewSmall},
      {"ViewList", ViewList},
      {"ViewDetails", ViewDetails},
      {"Find", Find},
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zt_icongen OUTPUT_FOLDER\n");
    return 2;
  }
  // Has to precede the QGuiApplication, which chooses its platform plugin on construction. It
  // replaces any value already set, so no display is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  // mkpath also creates missing parent folders.
  if (!folder.exists() && !QDir().mkpath(folder.path())) {
    std::fprintf(stderr, "zt_icongen: cannot make %s\n", argv[1]);
    return 1;
  }
  for (const Picture& picture : Pictures()) {
    QImage image(16, 16, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it is cleared to transparent before drawing.
    image.fill(Qt::transparent);
    {
      // The inner block ends the painter before the image is saved.
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing);
      picture.draw(painter);
    }
    const QString path = folder.filePath(QString::fromLatin1(picture.key) + ".png");
    // The first failed write ends the run; pictures written before it remain in the folder.
    if (!image.save(path, "PNG")) {
      std::fprintf(stderr, "zt_icongen: cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
