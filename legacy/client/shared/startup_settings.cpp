/*
 * Turns raw settings text into the values needed at startup: language words, a language code and a
 * font description. The functions share no state, and missing or zero font values are replaced on
 * the way.
 */
#include "legacy/client/shared/startup_settings.h"

#include <cstdio>
#include <cstdlib>

#include "legacy/client/shared/client_settings.h"
#include "legacy/rpcclasses/ztutil.h"
#include "platform/base/profile.h"
#include "platform/ui/window.h"

namespace {

struct Language {
  const char* name;
  char code;
};
constexpr Language kLanguages[] = {{"Deutsch", 'G'}, {"English", 'U'}, {"Francais", 'F'}, {"US", 'A'}};

// The decimal value at the start of the text, as the C library reads it.
long DecimalOf(const char* text) { return std::strtol(text, nullptr, 10); }

}  // namespace

LanguageSetting SplitLanguage32(const std::string& value) {
  // The zeroed buffers make an empty value give three empty strings. The width 20 in the format
  // leaves room for the terminator in 21 bytes; change both together.
  char name[kLanguageTokenSize] = {}, help[kLanguageTokenSize] = {}, library[kLanguageTokenSize] = {};
  if (!value.empty()) getTokens(',', "%20s%20s%20s", value.c_str(), name, help, library);
  return {name, help, library};
}

char LanguageCodeOf(const std::string& name) {
  for (const Language& language : kLanguages)
    if (name == language.name) return language.code;
  return 0;
}

zt::ui::LOGFONT FontFromSettings(const char* height_key, const char* face_key, const char* weight_key) {
  zt::ui::LOGFONT description{};
  char height[9] = {}, face[80] = {}, weight[9] = {};
  GetPrivateProfileString(kZentraSection, height_key, "-13", height, sizeof height, kZentraIni);
  GetPrivateProfileString(kZentraSection, face_key, "Courier", face, sizeof face, kZentraIni);
  GetPrivateProfileString(kZentraSection, weight_key, "400", weight, sizeof weight, kZentraIni);
  // Text without a leading number also converts to 0, so "abc" ends as height 20 just as "0" does,
  // while "-13" stays -13.
  description.lfHeight = DecimalOf(height);
  if (description.lfHeight == 0) description.lfHeight = 20;
  // A longer face name keeps what fits the description's field.
  zt::ui::CopyText(*face ? face : "Times New Roman", description.lfFaceName, sizeof description.lfFaceName);
  description.lfWeight = DecimalOf(weight);
  if (description.lfWeight == 0) description.lfWeight = 400;
  return description;
}
