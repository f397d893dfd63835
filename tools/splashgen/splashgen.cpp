// Draws the printer mailer's two splash pictures from plain shapes: a
// printer whose page turns into a fax signal, under the product's name
// (the tall one) or a plain title (the wide one, for other products'
// installations). Its output is committed in print/mailer/splash/; run it
// again after changing a picture. The sizes are the splash dialogs' in
// pixels of their font.
//
// Usage: zt_splashgen OUTPUT_FOLDER
#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdio>

namespace {

struct Splash {
  const char* file;
  int width;
  int height;
  const char* title;
  const char* subtitle;
};

void DrawPrinter(QPainter& p, QPointF at, double scale) {
  p.save();
  p.translate(at);
  p.scale(scale, scale);
  p.setPen(QPen(QColor(0x20, 0x20, 0x20), 2));
  // The page, leaving upwards.
  p.setBrush(Qt::white);
  p.drawRect(QRectF(-28, -70, 56, 60));
  p.setPen(QPen(QColor(0x70, 0x70, 0x70), 3));
  for (int line = 0; line < 4; ++line) p.drawLine(QPointF(-18, -58 + line * 12), QPointF(line % 2 ? 6 : 18, -58 + line * 12));
  // The printer's body and tray.
  p.setPen(QPen(QColor(0x20, 0x20, 0x20), 2));
  p.setBrush(QColor(0xC8, 0xCC, 0xD4));
  p.drawRoundedRect(QRectF(-50, -14, 100, 40), 6, 6);
  p.setBrush(QColor(0x40, 0x48, 0x58));
  p.drawRect(QRectF(-34, -14, 68, 6));
  p.setBrush(QColor(0x30, 0xA0, 0x40));
  p.drawEllipse(QPointF(36, 12), 4, 4);
  p.restore();
}

void DrawSignal(QPainter& p, QPointF from, double length) {
  QPainterPath wave;
  wave.moveTo(from);
  for (int x = 0; x <= static_cast<int>(length); ++x)
    wave.lineTo(from.x() + x, from.y() - 12 * std::sin(x * 3 * 3.14159 / length) * (1.0 - x / (length * 1.4)));
  p.setPen(QPen(QColor(0xF0, 0xB0, 0x20), 4, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawPath(wave);
}

void Draw(const Splash& s, QImage& image) {
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, s.height);
  sky.setColorAt(0, QColor(0x14, 0x32, 0x66));
  sky.setColorAt(1, QColor(0x5A, 0x8C, 0xCC));
  p.fillRect(image.rect(), sky);
  const bool tall = s.height > s.width;
  DrawPrinter(p, QPointF(tall ? s.width / 2.0 : s.width / 4.0, tall ? s.height * 0.42 : s.height * 0.55), 1.2);
  DrawSignal(p, QPointF(tall ? s.width * 0.3 : s.width * 0.42, tall ? s.height * 0.62 : s.height * 0.5),
             tall ? s.width * 0.4 : s.width * 0.45);
  p.setPen(Qt::white);
  QFont title(QStringLiteral("Sans Serif"));
  title.setPixelSize(tall ? 30 : 34);
  title.setBold(true);
  p.setFont(title);
  const QRectF title_box = tall ? QRectF(0, 24, s.width, 44) : QRectF(0, 20, s.width, 48);
  p.drawText(title_box, Qt::AlignCenter, QString::fromLatin1(s.title));
  QFont subtitle(QStringLiteral("Sans Serif"));
  subtitle.setPixelSize(15);
  p.setFont(subtitle);
  p.drawText(QRectF(0, s.height - 48, s.width, 24), Qt::AlignCenter, QString::fromLatin1(s.subtitle));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zt_splashgen OUTPUT_FOLDER\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const Splash splashes[] = {
      {"splash_product.png", 228, 353, "zentra", "FAX MAPI Printer"},
      {"splash_plain.png", 444, 296, "FAX MAPI Printer", "printing to fax"},
  };
  const QDir out(QString::fromLocal8Bit(argv[1]));
  for (const Splash& s : splashes) {
    QImage image(s.width, s.height, QImage::Format_RGB888);
    Draw(s, image);
    const QString path = out.filePath(QString::fromLatin1(s.file));
    if (!image.save(path, "PNG")) {
      std::fprintf(stderr, "zt_splashgen: cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
