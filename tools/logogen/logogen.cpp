// Draws the splash logos of the administration program, one per product
// line, from plain shapes: a page leaving a tray along a signal wave, in
// each line's colours. Its output is committed in admin/gui/startup/; run it
// again after changing a logo.
//
// Usage: zt_logogen OUTPUT_FOLDER
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kSize = 160;

struct Logo {
  const char* file;
  QColor top;
  QColor bottom;
  QColor accent;
  int waves;
};

void Draw(const Logo& logo, QImage& image) {
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, kSize);
  sky.setColorAt(0, logo.top);
  sky.setColorAt(1, logo.bottom);
  p.fillRect(image.rect(), sky);

  // The page, tilted as it leaves the machine.
  p.save();
  p.translate(58, 70);
  p.rotate(-12);
  p.setPen(QPen(QColor(0x30, 0x30, 0x30), 2));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(-30, -42, 60, 80));
  p.setPen(QPen(QColor(0x80, 0x80, 0x80), 3));
  for (int line = 0; line < 5; ++line) p.drawLine(QPointF(-20, -28 + line * 12), QPointF(line % 2 ? 8 : 20, -28 + line * 12));
  p.restore();

  // The tray it leaves.
  p.setPen(QPen(QColor(0x30, 0x30, 0x30), 2));
  p.setBrush(QColor(0xC8, 0xCC, 0xD0));
  p.drawRoundedRect(QRectF(16, 112, 84, 22), 4, 4);

  // The signal on its way.
  QPainterPath wave;
  wave.moveTo(96, 80);
  for (int x = 0; x <= 56; ++x)
    wave.lineTo(96 + x, 80 - 14 * std::sin(x * logo.waves * 3.14159 / 56.0) * (1.0 - x / 80.0));
  p.setPen(QPen(logo.accent, 4, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawPath(wave);
  p.setPen(Qt::NoPen);
  p.setBrush(logo.accent);
  p.drawEllipse(QPointF(150, 80), 6, 6);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zt_logogen OUTPUT_FOLDER\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const Logo logos[] = {
      {"morvelin.bmp", QColor(0x1C, 0x3F, 0x7A), QColor(0x6A, 0x9C, 0xD8), QColor(0xF0, 0xB8, 0x20), 3},
      {"vendrin.bmp", QColor(0x1E, 0x5E, 0x3A), QColor(0x8C, 0xC8, 0x8E), QColor(0xD8, 0x3A, 0x2A), 2},
  };
  const QDir out(QString::fromLocal8Bit(argv[1]));
  for (const Logo& logo : logos) {
    QImage image(kSize, kSize, QImage::Format_RGB888);
    Draw(logo, image);
    const QString path = out.filePath(QString::fromLatin1(logo.file));
    if (!image.save(path, "BMP")) {
      std::fprintf(stderr, "zt_logogen: cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
