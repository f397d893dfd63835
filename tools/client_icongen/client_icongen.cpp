// Draws the fax client's four frame icons as 32x32 PNGs: a fax page (999),
// and the page with the sign of what the last poll found: new received
// documents (998, an arrow in), new desk documents (997, a star) and faulty
// sent documents (996, a cross). Its output is committed in
// legacy/client/images/; run it again after changing a picture.
//
// Usage: zt_client_icongen OUTPUT_FOLDER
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

const QColor kOutline(0x30, 0x30, 0x30);
const QColor kPaper(0xFF, 0xFF, 0xFF);
const QColor kText(0x70, 0x78, 0x80);
const QColor kGreen(0x2E, 0xA0, 0x44);
const QColor kGold(0xE8, 0xB0, 0x10);
const QColor kRed(0xD0, 0x28, 0x28);

// A page with a folded corner and lines of text.
void Page(QPainter& p) {
  QPainterPath page;
  page.moveTo(6, 2);
  page.lineTo(20, 2);
  page.lineTo(26, 8);
  page.lineTo(26, 30);
  page.lineTo(6, 30);
  page.closeSubpath();
  p.setPen(QPen(kOutline, 1));
  p.setBrush(kPaper);
  p.drawPath(page);
  p.drawLine(QPointF(20, 2), QPointF(20, 8));
  p.drawLine(QPointF(20, 8), QPointF(26, 8));
  p.setPen(QPen(kText, 1.5));
  for (int y = 12; y <= 26; y += 4) p.drawLine(QPointF(9, y), QPointF(23, y));
}

void Badge(QPainter& p, const QColor& colour) {
  p.setPen(QPen(kOutline, 1));
  p.setBrush(colour);
  p.drawEllipse(QPointF(23, 23), 8, 8);
}

void ArrowIn(QPainter& p) {
  Badge(p, kGreen);
  p.setPen(QPen(kPaper, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawLine(QPointF(23, 17), QPointF(23, 28));
  p.drawLine(QPointF(19, 24), QPointF(23, 28));
  p.drawLine(QPointF(27, 24), QPointF(23, 28));
}

void Star(QPainter& p) {
  Badge(p, kGold);
  QPolygonF star;
  for (int i = 0; i < 10; ++i) {
    const double r = i % 2 ? 2.6 : 6.0;
    const double a = -M_PI / 2 + i * M_PI / 5;
    star << QPointF(23 + r * std::cos(a), 23 + r * std::sin(a));
  }
  p.setPen(Qt::NoPen);
  p.setBrush(kPaper);
  p.drawPolygon(star);
}

void Cross(QPainter& p) {
  Badge(p, kRed);
  p.setPen(QPen(kPaper, 2.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(19.5, 19.5), QPointF(26.5, 26.5));
  p.drawLine(QPointF(26.5, 19.5), QPointF(19.5, 26.5));
}

struct Icon {
  int id;
  std::function<void(QPainter&)> sign;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zt_client_icongen OUTPUT_FOLDER\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  const QDir out(QString::fromLocal8Bit(argv[1]));
  const std::vector<Icon> icons = {
      {999, [](QPainter&) {}}, {998, ArrowIn}, {997, Star}, {996, Cross}};
  for (const Icon& icon : icons) {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Page(p);
    icon.sign(p);
    p.end();
    const QString path = out.filePath(QString("zentw32_%1.png").arg(icon.id));
    if (!image.save(path)) {
      std::fprintf(stderr, "cannot write %s\n", path.toLocal8Bit().constData());
      return 1;
    }
  }
  return 0;
}
