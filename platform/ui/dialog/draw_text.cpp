// Formatted text: lines broken at line ends and, with DT_WORDBREAK, between
// words at the rectangle's width; tabs expanded; measured or drawn.
#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <algorithm>
#include <vector>

#include "platform/ui/dialog/dialog_internal.h"
#include "platform/ui/dialog/gdi_internal.h"

namespace zt::ui {
namespace dlg {
namespace {

// One line as drawn: its text and its width in pixels.
struct Line {
  QString text;
  int width = 0;
};

class Layout {
 public:
  Layout(HDC dc, UINT format) : metrics_(FontOfText(dc)), format_(format) {
    tab_ = std::max(1, metrics_.averageCharWidth() * 8);
  }

  // The width of a run of text from the line's start, tabs expanded.
  int Width(const QString& text) const {
    if (!(format_ & DT_EXPANDTABS) || !text.contains('\t')) return metrics_.horizontalAdvance(text);
    int x = 0;
    for (const QString& piece : Pieces(text)) {
      if (piece == "\t") x = (x / tab_ + 1) * tab_;
      else x += metrics_.horizontalAdvance(piece);
    }
    return x;
  }

  // The text's lines: each hard line, broken between words where it would
  // pass the width.
  std::vector<Line> Lines(const QString& text, int width) const {
    std::vector<Line> lines;
    for (const QString& hard : HardLines(text)) {
      if (!(format_ & DT_WORDBREAK) || Width(hard) <= width) {
        lines.push_back(Line{hard, Width(hard)});
        continue;
      }
      QString line;
      int at = 0;
      while (at < hard.size()) {
        // The next word with the blanks before it.
        int end = at;
        while (end < hard.size() && IsBlank(hard.at(end))) ++end;
        while (end < hard.size() && !IsBlank(hard.at(end))) ++end;
        const QString with_word = line + hard.mid(at, end - at);
        if (!line.isEmpty() && Width(with_word) > width) {
          lines.push_back(Line{line, Width(line)});
          // The blanks at the break belong to neither line.
          while (at < hard.size() && IsBlank(hard.at(at))) ++at;
          line.clear();
          continue;
        }
        line = with_word;
        at = end;
      }
      lines.push_back(Line{line, Width(line)});
    }
    return lines;
  }

  int LineHeight() const { return metrics_.height(); }
  int Tab() const { return tab_; }

  // Text and tab pieces, for drawing at the tab stops.
  static std::vector<QString> Pieces(const QString& text) {
    std::vector<QString> pieces;
    QString run;
    for (QChar c : text) {
      if (c != '\t') {
        run += c;
        continue;
      }
      if (!run.isEmpty()) pieces.push_back(run);
      run.clear();
      pieces.push_back(QStringLiteral("\t"));
    }
    if (!run.isEmpty()) pieces.push_back(run);
    return pieces;
  }

 private:
  static QFont FontOfText(HDC dc) {
    QFont font;
    if (!FontOf(FontOfDc(dc), font)) font = QFont();
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
  }
  static bool IsBlank(QChar c) { return c == ' ' || c == '\t'; }
  // "\r\n", "\n" and a lone "\r" end a line; a text ending in one has no
  // empty line after it.
  static std::vector<QString> HardLines(const QString& text) {
    std::vector<QString> lines;
    QString line;
    for (int i = 0; i < text.size(); ++i) {
      const QChar c = text.at(i);
      if (c == '\r' || c == '\n') {
        if (c == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n') ++i;
        lines.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    }
    if (!line.isEmpty()) lines.push_back(line);
    return lines;
  }

  QFontMetrics metrics_;
  UINT format_;
  int tab_ = 8;
};

}  // namespace
}  // namespace dlg

int DrawText(HDC dc, const char* text, int length, RECT* rect, UINT format) {
  if (!dlg::IsDrawingDc(dc) || !text || !rect) return 0;
  const QString all = length < 0 ? QString::fromUtf8(text) : QString::fromUtf8(text, length);
  const dlg::Layout layout(dc, format);
  const std::vector<dlg::Line> lines = layout.Lines(all, static_cast<int>(rect->right - rect->left));
  const int line_height = layout.LineHeight();
  const int height = static_cast<int>(lines.size()) * line_height;
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const dlg::Line& line : lines) widest = std::max(widest, line.width);
    rect->right = rect->left + widest;
    rect->bottom = rect->top + height;
    return height;
  }
  // Without DT_NOCLIP nothing lands outside the rectangle: its device box
  // narrows what the context may draw on for the call.
  const bool was_clipped = dc->clipped;
  const QRegion was_clip = dc->clip;
  if (!(format & DT_NOCLIP)) {
    int left = rect->left, top = rect->top, right = rect->right, bottom = rect->bottom;
    dlg::DeviceCorners(dc, left, top, right, bottom);
    const QRegion box(QRect(QPoint(std::min(left, right), std::min(top, bottom)),
                            QSize(std::abs(right - left), std::abs(bottom - top))));
    dc->clip = was_clipped ? was_clip & box : box;
    dc->clipped = true;
  }
  int y = rect->top;
  for (const dlg::Line& line : lines) {
    int x = 0;
    for (const QString& piece : dlg::Layout::Pieces(line.text)) {
      if (piece == "\t" && (format & DT_EXPANDTABS)) {
        x = (x / layout.Tab() + 1) * layout.Tab();
        continue;
      }
      const QByteArray bytes = piece.toUtf8();
      TextOut(dc, rect->left + x, y, bytes.constData(), static_cast<int>(bytes.size()));
      x += layout.Width(piece);
    }
    y += line_height;
  }
  dc->clipped = was_clipped;
  dc->clip = was_clip;
  return height;
}

}  // namespace zt::ui
