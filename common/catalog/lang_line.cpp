/*
 * Turns catalog text into key and text pairs in two steps: LangReadLine collects characters from
 * the stream into a caller's buffer while resolving escapes, and LangParseLine splits that
 * finished line. LineBuffer caps the length and remembers whether anything was put, which decides
 * between a line, an empty line and the end of the file.
 */
#include "common/catalog/lang_line.h"

#include <cstring>

namespace {

class LineBuffer {
 public:
  explicit LineBuffer(char* line) : line_(line) {}
  void Put(char c) {
    if (length_ < kLangMaxChars) line_[length_++] = c;
    // Set even when the character is dropped for length, so an overlong line still counts as one.
    stored_ = true;
  }
  bool stored() const { return stored_; }
  void Finish() { line_[length_] = '\0'; }

 private:
  char* line_;
  std::size_t length_ = 0;
  bool stored_ = false;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

LangLineResult LangReadLine(std::FILE* file, char* line) {
  LineBuffer buffer(line);
  LangLineResult result = LangLineResult::kEnd;
  for (;;) {
    // Held as an int so that EOF stays distinct from the byte 0xFF.
    int c = std::getc(file);
    // A backslash is dropped and the next character read as if it stood
    // alone, so a second backslash starts an escape of its own.
    bool escaped = false;
    // Two backslashes followed by n therefore give CR LF, not a backslash and an n.
    while (c == '\\') {
      c = std::getc(file);
      escaped = true;
    }
    if (escaped && (c == 'n' || c == 't')) {
      if (c == 'n') {
        buffer.Put('\r');
        buffer.Put('\n');
      } else {
        buffer.Put('\t');
      }
      continue;
    }
    // A last line without a line feed is still returned as kLine; the next call then reports kEnd.
    if (c == EOF || (escaped && c == '\n')) {
      result = buffer.stored() ? LangLineResult::kLine
               : c == EOF      ? LangLineResult::kEnd
                               : LangLineResult::kEmpty;
      break;
    }
    if (c == '\r') continue;
    if (c == '\n') {
      if (buffer.stored()) {
        result = LangLineResult::kLine;
        break;
      }
      continue;
    }
    buffer.Put(static_cast<char>(c));
  }
  buffer.Finish();
  return result;
}

bool LangParseLine(const char* line, char* key, char* text) {
  key[0] = '\0';
  text[0] = '\0';
  while (IsBlank(*line)) ++line;
  if (*line == ';') return false;

  const char* colon = std::strchr(line, ':');
  std::size_t keyLength = colon != nullptr ? static_cast<std::size_t>(colon - line)
                                           : std::strlen(line);
  if (keyLength > kLangMaxChars) keyLength = kLangMaxChars;
  std::memcpy(key, line, keyLength);
  key[keyLength] = '\0';
  if (keyLength == 0) return false;
  if (colon == nullptr) return true;

  const char* start = colon + 1;
  while (IsBlank(*start) || *start == '"') ++start;
  std::size_t textLength = std::strlen(start);
  // Trailing spaces are skipped only to find a closing quote. For Hello" with one space after it,
  // textLength is 7 and last is 6, so the text is cut to 5; without a quote the spaces stay in the
  // text.
  std::size_t last = textLength;
  while (last > 0 && start[last - 1] == ' ') --last;
  if (last > 0 && start[last - 1] == '"') textLength = last - 1;
  if (textLength > kLangMaxChars) textLength = kLangMaxChars;
  std::memcpy(text, start, textLength);
  text[textLength] = '\0';
  return true;
}
