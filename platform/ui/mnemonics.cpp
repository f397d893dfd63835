#include "platform/ui/mnemonics.h"

namespace zt::ui {

bool MnemonicKey(int vk) { return (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'); }

QChar MnemonicOf(const std::string& text) {
  const QString raw = QString::fromStdString(text);
  for (qsizetype i = 0; i + 1 < raw.size(); ++i) {
    if (raw[i] != '&') continue;
    if (raw[i + 1] != '&') return raw[i + 1];
    ++i;
  }
  return QChar();
}

bool MarksMnemonic(const std::string& text, int vk) {
  const QChar mnemonic = MnemonicOf(text);
  return MnemonicKey(vk) && !mnemonic.isNull() && mnemonic.toUpper() == QChar(vk);
}

QString LabelRichText(const std::string& text, bool prefix) {
  const QString raw = QString::fromStdString(text);
  QString html = "<span style=\"white-space:pre-wrap\">";
  bool underlined = false;
  for (qsizetype i = 0; i < raw.size(); ++i) {
    QChar c = raw[i];
    bool underline = false;
    if (prefix && c == '&' && i + 1 < raw.size()) {
      c = raw[++i];
      underline = c != '&' && !underlined;
      underlined = underlined || underline;
    } else if (prefix && c == '&') {
      continue;  // a lone "&" at the end marks nothing
    }
    QString shown = c == '\n' ? QString("<br>") : QString(c).toHtmlEscaped();
    if (c == '\r') shown.clear();
    html += underline ? "<u>" + shown + "</u>" : shown;
  }
  return html + "</span>";
}

}  // namespace zt::ui
