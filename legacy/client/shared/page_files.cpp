// Pages from files. An X bitmap is C text: two defines giving the size and
// an array of bytes holding the rows; anything else in it is refused rather
// than guessed at.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/compress/lzw_format.h"
#include "legacy/client/shared/page_files.h"
#include "legacy/client/shared/page_rows.h"
#include "legacy/rpcclasses/ttrace.h"

namespace {

// The whole file, unless it is missing or longer than the limit.
std::optional<std::string> ReadWhole(const char* path, long long limit) {
  if (!path) return std::nullopt;
  FILE* file = std::fopen(path, "rb");
  if (!file) return std::nullopt;
  std::string text;
  char buffer[65536];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    text.append(buffer, got);
    if (static_cast<long long>(text.size()) > limit) break;
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed || static_cast<long long>(text.size()) > limit) return std::nullopt;
  return text;
}

// A reader of the C text of an X bitmap.
class XbmText {
 public:
  explicit XbmText(std::string_view text) : text_(text) {}

  // Whether the text's first word, after blanks and comments, is a define.
  bool OpensWithDefine() {
    Skip();
    return Take("#define");
  }

  // "#define NAME VALUE" lines up to the array; false on anything else.
  bool Defines(long long* width, long long* height) {
    *width = *height = -1;
    for (;;) {
      Skip();
      if (!Take("#define")) return *width > 0 && *height > 0;
      const std::string name = Word();
      const std::optional<long long> value = Decimal();
      if (name.empty() || !value) return false;
      long long* target = nullptr;
      if (EndsWith(name, "_width")) target = width;
      else if (EndsWith(name, "_height")) target = height;
      else if (!EndsWith(name, "_x_hot") && !EndsWith(name, "_y_hot")) return false;
      if (target) {
        if (*target != -1) return false;  // declared twice
        *target = *value;
      }
    }
  }

  // "static [unsigned] char NAME_bits[] = { bytes };" and nothing after it.
  bool Bytes(std::vector<unsigned char>* bytes) {
    Skip();
    Take("static");
    Skip();
    Take("unsigned");
    Skip();
    if (!Take("char")) return false;  // the older 16-bit form is not read
    Skip();
    if (!EndsWith(Word(), "_bits")) return false;
    Skip();
    if (!Take("[")) return false;
    Skip();
    if (!Take("]")) return false;
    Skip();
    if (!Take("=")) return false;
    Skip();
    if (!Take("{")) return false;
    for (;;) {
      Skip();
      if (Take("}")) break;
      const std::optional<long long> value = Number();
      if (!value || *value > 255) return false;
      bytes->push_back(static_cast<unsigned char>(*value));
      Skip();
      if (Take("}")) break;
      if (!Take(",")) return false;
    }
    Skip();
    Take(";");
    Skip();
    return at_ == text_.size();
  }

 private:
  static bool EndsWith(const std::string& s, std::string_view end) {
    return s.size() > end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
  }

  // Blanks and C comments.
  void Skip() {
    for (;;) {
      while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
      if (text_.substr(at_, 2) != "/*") return;
      const size_t end = text_.find("*/", at_ + 2);
      at_ = end == std::string_view::npos ? text_.size() : end + 2;
    }
  }

  bool Take(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  std::string Word() {
    Skip();
    const size_t start = at_;
    while (at_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '_')) ++at_;
    return std::string(text_.substr(start, at_ - start));
  }

  // Digits of the base, at most 10 of them; none: nothing.
  std::optional<long long> Digits(int base) {
    long long value = 0;
    int count = 0;
    while (at_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[at_]))) {
      const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text_[at_])));
      const int digit = c <= '9' ? c - '0' : c - 'a' + 10;
      if (digit >= base || ++count > 10) return std::nullopt;
      value = value * base + digit;
      ++at_;
    }
    if (count == 0) return std::nullopt;
    if (at_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '_'))
      return std::nullopt;
    return value;
  }

  std::optional<long long> Decimal() {
    Skip();
    return Digits(10);
  }

  std::optional<long long> Number() {
    if (Take("0x") || Take("0X")) return Digits(16);
    return Digits(10);
  }

  std::string_view text_;
  size_t at_ = 0;
};

}  // namespace

int ReadXBM(const char* path, BITMAPHANDLE* bitmap) {
  ZT_TRACE_METHOD("ReadXBM");
  if (!bitmap) return 0;
  // No page comes near this: six characters for each byte of the largest.
  const std::optional<std::string> text = ReadWhole(path, 6 * kBitmapMaxBlockBytes + 65536);
  if (!text) return 0;
  XbmText reader(*text);
  long long width = 0, height = 0;
  if (!reader.Defines(&width, &height) || !PageSizeAllowed(width, height)) return 0;
  std::vector<unsigned char> bytes;
  if (!reader.Bytes(&bytes) || static_cast<int64_t>(bytes.size()) != BitmapImageBytes(width, height)) return 0;
  return PageRowsToLead(bytes.data(), static_cast<int64_t>(bytes.size()), static_cast<int>(width),
                        static_cast<int>(height), bitmap);
}

int ReadCBM(zt::ui::HDC dc, const char* path, BITMAPHANDLE* bitmap) {
  ZT_TRACE_METHOD("ReadCBM");
  if (!bitmap) return 0;
  const std::optional<std::string> data = ReadWhole(path, kBitmapMaxBlockBytes);
  if (!data || data->empty()) return 0;
  return ConvertCompressedFaxToLead(dc, data->data(), static_cast<long>(data->size()), bitmap);
}

PageFileForm PageFileFormOf(const char* path) {
  FILE* file = path ? std::fopen(path, "rb") : nullptr;
  if (!file) return PageFileForm::kNone;
  char head[4096];
  const size_t got = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  if (got >= 2 && static_cast<unsigned char>(head[0]) == lzw::kMagic1 && static_cast<unsigned char>(head[1]) == lzw::kMagic2)
    return PageFileForm::kStoredPage;
  return XbmText(std::string_view(head, got)).OpensWithDefine() ? PageFileForm::kXbm : PageFileForm::kNone;
}
