// Access keys of captions, one rule for both dialects (runtime files only):
// "&x" marks x, shown underlined; "&&" shows one "&" and marks nothing.
#ifndef ZT_PLATFORM_UI_MNEMONICS_H
#define ZT_PLATFORM_UI_MNEMONICS_H
#pragma GCC visibility push(default)

#include <QChar>
#include <QString>
#include <string>

namespace zt::ui {

// Whether a virtual key can be an access key: a letter or a digit.
bool MnemonicKey(int vk);
// The character a caption's "&" marks; null for none.
QChar MnemonicOf(const std::string& text);
// Whether the caption marks the virtual key, in either case.
bool MarksMnemonic(const std::string& text, int vk);
// A caption as a dump shows it drawn: "&&" as "&", the access key followed
// by a combining low line (U+0332), as it is underlined on the screen
// (prefix false: every "&" as it is).
std::string DrawnCaption(const std::string& text, bool prefix);
// A label's caption as the toolkit's rich text: the access key underlined
// and "&&" as "&" (prefix false: every "&" shows as it is).
QString LabelRichText(const std::string& text, bool prefix);

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
