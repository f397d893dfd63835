/*
 * Parsing takes two passes. The first strips comments, joins continued lines and notes the section
 * of each logical line; the %name% table is then built from [Strings], which may therefore stand
 * anywhere in the text. The second pass splits the lines into fields and substitutes afterwards,
 * so a comma or quote inside a replaced text makes no new field. The lookups scan sections_ in
 * order and return pointers into it, which the next successful Parse invalidates.
 */
#include "platform/setup/inf_text.h"

#include <cctype>
#include <map>

#include "platform/base/win_error.h"

namespace zt::setup {
namespace {

std::string Trimmed(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return std::string(text.substr(begin, end - begin));
}

// One field as written: its text and whether any of it was quoted (a quoted
// field keeps its blanks).
struct RawField {
  std::string text;
  bool quoted = false;
};

// Splits a logical line (comments already stripped) at '=' (the first one
// outside quotes) and ','; quotes are removed.
void SplitLine(const std::string& line, std::string* key, std::vector<RawField>* fields, bool* has_key) {
  // Starts with one part, so front() and back() are valid even for an empty line.
  std::vector<RawField> parts(1);
  bool in_quotes = false;
  *has_key = false;
  size_t key_end = std::string::npos;
  std::string current;
  // Blanks are held back here until another character of the field follows; finish drops those
  // that trail.
  std::string pending_blanks;
  auto finish = [&]() {
    parts.back().text += current;
    current.clear();
    pending_blanks.clear();
  };
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      // A doubled quote inside quotes is one literal quote: "a""b" gives a"b.
      if (in_quotes && i + 1 < line.size() && line[i + 1] == '"') {
        current += pending_blanks + '"';
        pending_blanks.clear();
        ++i;
        continue;
      }
      in_quotes = !in_quotes;
      current += pending_blanks;
      pending_blanks.clear();
      parts.back().quoted = true;
      continue;
    }
    if (!in_quotes && c == '=' && !*has_key) {
      finish();
      *has_key = true;
      // Index of the first part after the key. For k = a, b it is 1: part 0 is the key, parts 1
      // and 2 become the fields.
      key_end = parts.size();
      parts.emplace_back();
      continue;
    }
    if (!in_quotes && c == ',') {
      finish();
      parts.emplace_back();
      continue;
    }
    if (!in_quotes && (c == ' ' || c == '\t')) {
      // Blanks count only between characters of a field.
      if (!current.empty() || !parts.back().text.empty()) pending_blanks += c;
      continue;
    }
    current += pending_blanks;
    pending_blanks.clear();
    current += c;
  }
  finish();
  if (*has_key) {
    *key = parts.front().text;
    fields->assign(parts.begin() + static_cast<long>(key_end), parts.end());
  } else {
    fields->assign(parts.begin(), parts.end());
  }
}

// Cuts a ';' comment outside quotes.
std::string WithoutComment(const std::string& line) {
  // A doubled quote flips this twice and so leaves it unchanged.
  bool in_quotes = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') in_quotes = !in_quotes;
    if (line[i] == ';' && !in_quotes) return line.substr(0, i);
  }
  return line;
}

// Replaces %name% from strings; %number% and unknown names stay.
std::string Substituted(const std::string& text, const std::map<std::string, std::string>& strings) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // A lone '%', as in 50% off, has no partner, so the rest is kept as written.
    const size_t close = text.find('%', i + 1);
    if (close == std::string::npos) {
      out += text.substr(i);
      break;
    }
    const std::string name = text.substr(i + 1, close - i - 1);
    if (name.empty()) {
      out += '%';
    } else {
      std::string lower;
      for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      auto found = strings.find(lower);
      out += found != strings.end() ? found->second : "%" + name + "%";
    }
    // Stands on the closing '%'; the loop's increment then steps past it. The replacement itself
    // is not scanned again.
    i = close;
  }
  return out;
}

// Field returns a reference, so its empty result must outlive the call.
const std::string kEmpty;

}  // namespace

// Field(1) is fields[0]. Index 0 yields the empty string here, not the key.
const std::string& InfLine::Field(size_t index) const {
  return index >= 1 && index <= fields.size() ? fields[index - 1] : kEmpty;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// sections_ is replaced only after the first pass succeeds, so a failed call leaves the earlier
// content in place. On success the error outputs are not written.
bool InfText::Parse(std::string_view bytes, DWORD* error, UINT* error_line) {
  struct Raw {
    std::string section;
    std::string text;
  };
  std::vector<Raw> raw;
  std::vector<std::string> section_names;
  std::string joined;
  UINT number = 0;
  bool in_section = false;
  std::string section;
  size_t at = 0;
  // The <= gives one more round with an empty line after a final newline, which also flushes a
  // line still being joined.
  while (at <= bytes.size()) {
    size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) end = bytes.size();
    std::string line(bytes.substr(at, end - at));
    at = end + 1;
    // Counts physical lines, so an error in a joined line reports the last line that was joined.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The comment goes before the test for '\', so a line may continue even with a comment after
    // its backslash.
    line = WithoutComment(line);
    std::string trimmed = Trimmed(line);
    if (!trimmed.empty() && trimmed.back() == '\\') {
      joined += trimmed.substr(0, trimmed.size() - 1);
      if (at <= bytes.size()) continue;
      // The text ends on a continued line: nothing is left to join, so what was gathered is
      // handled now.
      trimmed.clear();
    }
    trimmed = joined + trimmed;
    joined.clear();
    if (trimmed.empty()) continue;
    if (trimmed.front() == '[') {
      const size_t close = trimmed.find(']');
      if (close == std::string::npos) {
        *error = ERROR_BAD_SECTION_NAME_LINE;
        *error_line = number;
        return false;
      }
      // Anything after the ']' is dropped.
      section = Trimmed(trimmed.substr(1, close - 1));
      if (section.size() > 255) {
        *error = ERROR_SECTION_NAME_TOO_LONG;
        *error_line = number;
        return false;
      }
      in_section = true;
      section_names.push_back(section);
      continue;
    }
    if (!in_section) {
      *error = ERROR_EXPECTED_SECTION_NAME;
      *error_line = number;
      return false;
    }
    raw.push_back({section, trimmed});
  }

  // [Strings] first, so every other line can use them.
  std::map<std::string, std::string> strings;
  for (const Raw& r : raw) {
    if (!SameName(r.section, "Strings")) continue;
    std::string key;
    std::vector<RawField> fields;
    bool has_key = false;
    SplitLine(r.text, &key, &fields, &has_key);
    if (!has_key) continue;
    std::string lower;
    for (char c : key) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // emplace keeps the first value when a name is repeated. Values are stored as written, so a
    // %name% inside one is not resolved.
    strings.emplace(lower, fields.empty() ? std::string() : fields.front().text);
  }

  sections_.clear();
  // Gives a header without lines its entry too, and merges repeated names under the first
  // spelling.
  for (const std::string& name : section_names)
    if (!Section(name)) sections_.push_back({name, {}});
  for (const Raw& r : raw) {
    InfLine line;
    std::vector<RawField> fields;
    bool has_key = false;
    SplitLine(r.text, &line.key, &fields, &has_key);
    line.key = Substituted(line.key, strings);
    for (const RawField& f : fields) line.fields.push_back(Substituted(f.text, strings));
    // Names in sections_ are unique by now, so line is moved at most once.
    for (InfSection& s : sections_)
      if (SameName(s.name, r.section)) s.lines.push_back(std::move(line));
  }
  return true;
}

const InfSection* InfText::Section(std::string_view name) const {
  for (const InfSection& s : sections_)
    if (SameName(s.name, name)) return &s;
  return nullptr;
}

const InfLine* InfText::Line(std::string_view section, std::string_view key) const {
  const InfSection* s = Section(section);
  if (!s) return nullptr;
  for (const InfLine& line : s->lines)
    if (SameName(line.key, key)) return &line;
  return nullptr;
}

std::string InfText::Signature() const {
  const InfLine* line = Line("Version", "Signature");
  return line ? line->Field(1) : std::string();
}

}  // namespace zt::setup
