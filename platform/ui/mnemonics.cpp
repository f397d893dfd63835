/*
 * Reads the "&" marks of a caption, to match a pressed key and to draw the text. MnemonicOf finds
 * the marked character for MarksMnemonic; Drawn splits the caption into characters with underline
 * flags, which DrawnCaption and LabelRichText format. Both scans must pick the same mark.
 */
#include "platform/ui/mnemonics.h"

#include <vector>

namespace zt::ui {

bool MnemonicKey(int vk) { return (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'); }

QChar MnemonicOf(const std::string& text) {
  const QString raw = QString::fromStdString(text);
  for (qsizetype i = 0; i + 1 < raw.size(); ++i) {
    if (raw[i] != '&') continue;
    if (raw[i + 1] != '&') return raw[i + 1];
    // Steps over the second "&" of a pair, so "A&&B &Close" yields C, not B.
    ++i;
  }
  return QChar();
}

bool MarksMnemonic(const std::string& text, int vk) {
  const QChar mnemonic = MnemonicOf(text);
  // MnemonicKey keeps out codes such as VK_DELETE, which has the value of the character ".".
  return MnemonicKey(vk) && !mnemonic.isNull() && mnemonic.toUpper() == QChar(vk);
}

namespace {

// The characters a caption draws, each with whether it is underlined.
struct DrawnCharacter {
  QChar c;
  bool underline;
};

std::vector<DrawnCharacter> Drawn(const QString& raw, bool prefix) {
  std::vector<DrawnCharacter> out;
  bool underlined = false;
  for (qsizetype i = 0; i < raw.size(); ++i) {
    QChar c = raw[i];
    bool underline = false;
    if (prefix && c == '&' && i + 1 < raw.size()) {
      c = raw[++i];
      // Only the first mark is underlined, to agree with MnemonicOf: "&Save &As" underlines S and
      // shows A plain, both without their "&".
      underline = c != '&' && !underlined;
      underlined = underlined || underline;
    } else if (prefix && c == '&') {
      continue;  // a lone "&" at the end marks nothing
    }
    out.push_back({c, underline});
  }
  return out;
}

}  // namespace

std::string DrawnCaption(const std::string& text, bool prefix) {
  QString out;
  for (const DrawnCharacter& d : Drawn(QString::fromStdString(text), prefix)) {
    out += d.c;
    if (d.underline) out += QChar(0x0332);
  }
  return out.toStdString();
}

QString LabelRichText(const std::string& text, bool prefix) {
  QString html = "<span style=\"white-space:pre-wrap\">";
  for (const DrawnCharacter& d : Drawn(QString::fromStdString(text), prefix)) {
    QString shown = d.c == '\n' ? QString("<br>") : QString(d.c).toHtmlEscaped();
    // In a "\r\n" pair the "\n" alone gives the break.
    if (d.c == '\r') shown.clear();
    html += d.underline ? "<u>" + shown + "</u>" : shown;
  }
  return html + "</span>";
}

}  // namespace zt::ui
