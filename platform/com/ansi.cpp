/*
 * Converts text between Windows-1252, UTF-8 and UTF-16. The single-character functions and their
 * 32-entry table carry the code page, and the string, BSTR and Windows entry points are built on
 * them. WideToAnsi and WideCharToMultiByte share ConvertToAnsi, so both replace unmappable
 * characters by the same rule. Malformed UTF-8 or UTF-16 does not make a conversion fail; a
 * replacement character takes its place.
 */
#include "platform/com/ansi.h"

#include <algorithm>
#include <cstring>

namespace zt::com {
namespace {

// 0x80-0x9F; the rest of the code page equals the first 256 code points.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Appends the code-page form of text; counts substitutions.
template <class Out>
void ConvertToAnsi(std::u16string_view text, Out&& put, bool* usedDefault, char defaultChar) {
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    // A surrogate pair is one character, so its second unit is skipped and the pair yields one
    // substitute instead of two. c keeps the first unit, which the code page cannot hold.
    if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) ++i;
    char a = WideCharToAnsi(c);
    // WideCharToAnsi answers '?' both for a real question mark and for a character it lacks; only
    // the source character tells them apart.
    bool mapped = a != '?' || c == u'?';
    if (!mapped) {
      a = defaultChar;
      if (usedDefault) *usedDefault = true;
    }
    put(a);
  }
}

}  // namespace

char16_t AnsiCharToWide(unsigned char c) {
  if (c >= 0x80 && c <= 0x9F) return kHigh[c - 0x80];
  return c;
}

char16_t UpperCaseOf(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 0x20);
  // Capitals lie 0x20 below, as 0xE9 to 0xC9. 0xF7 is the division sign and would turn into the
  // multiplication sign 0xD7. 0xFF is left to the switch, since 0xDF is the sharp s.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 0x20);
  switch (c) {
    case 0xFF: return 0x178;
    case 0x161: return 0x160;
    case 0x153: return 0x152;
    case 0x17E: return 0x17D;
    default: return c;
  }
}

char WideCharToAnsi(char16_t c) {
  // 0x80 to 0x9F must go through the table: U+20AC is found at index 0 and gives byte 0x80, while
  // U+0080 is not in it and gives '?'.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == c) return static_cast<char>(0x80 + i);
  return '?';
}

std::u16string AnsiToWide(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char c : text) out.push_back(AnsiCharToWide(static_cast<unsigned char>(c)));
  return out;
}

std::string WideToAnsi(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  ConvertToAnsi(text, [&](char a) { out.push_back(a); }, nullptr, '?');
  return out;
}

BSTR AnsiToBstr(std::string_view text) {
  // Allocated at its final length with zeroed characters and filled in place; one byte always
  // becomes one UTF-16 unit.
  BSTR b = SysAllocStringLen(nullptr, static_cast<UINT>(text.size()));
  if (!b) return nullptr;
  for (size_t i = 0; i < text.size(); ++i) b[i] = AnsiCharToWide(static_cast<unsigned char>(text[i]));
  return b;
}

BSTR AnsiToBstr(const char* text) { return AnsiToBstr(std::string_view(text ? text : "")); }

std::string BstrToAnsi(BSTR bstr) {
  // The length comes from the BSTR's prefix, not from a search for a NUL, so embedded NULs are
  // kept here.
  return WideToAnsi(std::u16string_view(bstr ? bstr : u"", SysStringLen(bstr)));
}

size_t BstrToAnsiField(BSTR bstr, char* field, size_t width) {
  if (!field || width == 0) return 0;
  std::string text = BstrToAnsi(bstr);
  // A NUL inside the BSTR ends the field's text there.
  size_t n = std::min({text.size(), width - 1, std::strlen(text.c_str())});
  // With a width of 4, "ABCDE" gives n = min(5, 3, 5) = 3: "ABC" is stored, the NUL takes the
  // fourth byte and 3 is returned.
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
  return n;
}

std::string WideToUtf8(std::u16string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      // Each half carries ten bits above 0x10000: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
      // 0x1F600, written below as F0 9F 98 80.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i])) {
      // A half without its partner has no valid UTF-8 form, so U+FFFD is written for it.
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

std::u16string Utf8ToWide(std::string_view text) {
  std::u16string out;
  size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The leading bits tell how many continuation bytes follow; -1 marks a byte that cannot start
    // a sequence, such as a stray 0x80 to 0xBF.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    // A sequence cut off by the end of the text is invalid, and this test also keeps text[i + k]
    // below in range.
    bool ok = extra >= 0 && i + static_cast<size_t>(extra) < text.size();
    for (int k = 1; ok && k <= extra; ++k) {
      unsigned char t = static_cast<unsigned char>(text[i + k]);
      if ((t & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (t & 0x3F);
    }
    // Overlong forms, surrogates and values beyond the last plane are invalid.
    static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    // C0 AF decodes to 0x2F, which is below the two-byte minimum 0x80, so it is rejected.
    if (ok && (cp < kMin[extra < 0 ? 0 : extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (!ok) {
      out.push_back(0xFFFD);
      // Only one byte is skipped, so decoding resumes at the next one: E2 41 gives U+FFFD and then
      // 'A', and the letter is not lost.
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      // The reverse of the pairing in WideToUtf8: 0x1F600 leaves 0xF600, which splits into 0x3D
      // and 0x200, giving D83D DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += extra + 1;
  }
  return out;
}

}  // namespace zt::com

namespace {

bool KnownCodePage(UINT cp) { return cp == CP_ACP || cp == 1252 || cp == CP_UTF8; }

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD, const char* text, int length, LPOLESTR out,
                        int outChars) {
  if (!KnownCodePage(codePage) || !text || length < -1 || outChars < 0) return 0;
  // The added 1 takes the NUL in, so "ab" with length -1 counts 3. With an explicit length no NUL
  // is added to the output.
  std::string_view in = length == -1 ? std::string_view(text, std::strlen(text) + 1)
                                     : std::string_view(text, static_cast<size_t>(length));
  std::u16string wide = codePage == CP_UTF8 ? zt::com::Utf8ToWide(in) : zt::com::AnsiToWide(in);
  if (outChars == 0) return static_cast<int>(wide.size());
  // A buffer that is too small is left untouched rather than filled in part.
  if (!out || wide.size() > static_cast<size_t>(outChars)) return 0;
  std::copy(wide.begin(), wide.end(), out);
  return static_cast<int>(wide.size());
}

int WideCharToMultiByte(UINT codePage, DWORD, LPCOLESTR text, int length, char* out,
                        int outBytes, const char* defaultChar, BOOL* usedDefault) {
  if (!KnownCodePage(codePage) || !text || length < -1 || outBytes < 0) return 0;
  size_t n = 0;
  if (length == -1) {
    while (text[n]) ++n;
    ++n;
  } else {
    n = static_cast<size_t>(length);
  }
  std::u16string_view in(text, n);
  std::string bytes;
  bool substituted = false;
  // Only the code-page branch uses defaultChar and reports substitutions; in UTF-8 a lone
  // surrogate becomes U+FFFD and usedDefault stays FALSE.
  if (codePage == CP_UTF8) {
    bytes = zt::com::WideToUtf8(in);
  } else {
    zt::com::ConvertToAnsi(in, [&](char a) { bytes.push_back(a); }, &substituted,
                           defaultChar ? *defaultChar : '?');
  }
  // Set before the size checks, so a call that only asks for the size learns of substitutions too.
  if (usedDefault) *usedDefault = substituted ? TRUE : FALSE;
  if (outBytes == 0) return static_cast<int>(bytes.size());
  if (!out || bytes.size() > static_cast<size_t>(outBytes)) return 0;
  std::memcpy(out, bytes.data(), bytes.size());
  return static_cast<int>(bytes.size());
}

char* CharUpperA(char* text) {
  if (text == nullptr) return nullptr;
  // The capitals UpperCaseOf gives for code-page letters are in the code page themselves, so the
  // text keeps its length and gains no '?': byte 0x9C becomes U+0153, then U+0152, then 0x8C.
  for (char* c = text; *c; ++c)
    *c = zt::com::WideCharToAnsi(zt::com::UpperCaseOf(zt::com::AnsiCharToWide(static_cast<unsigned char>(*c))));
  return text;
}
