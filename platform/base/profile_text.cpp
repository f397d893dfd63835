/*
 * Holds an ini text as a list of lines and looks up, changes or removes entries in it. Parse sorts
 * a line into header, key line or other and keeps its text, so comments and spacing in untouched
 * lines survive a change. Lookups go from FindSection to FindKey, within the range that SectionEnd
 * closes; the indexes they return hold only until lines_ next changes. Bytes joins the lines again
 * for writing.
 */
#include "platform/base/profile_text.h"

#include <cctype>

namespace zt::profile {

namespace {

constexpr size_t npos = std::string::npos;

std::string_view Trim(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size() && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  size_t end = text.size();
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return text.substr(begin, end - begin);
}

}  // namespace

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// "[ Main ] x" becomes a header with section Main, and " Key = v" a line with key Key. A comment,
// a blank line, a line without '=' or one that starts with '=' gets neither, so lookups pass over
// it.
ProfileText::Line ProfileText::Parse(std::string text) {
  Line line;
  std::string_view body = Trim(text);
  if (!body.empty() && body.front() == '[') {
    size_t close = body.find(']');
    line.header = true;
    // close - 1 is the length between the brackets: in [ab] the ']' is at 3, which gives 2.
    // Without a ']' the rest of the line is the name.
    line.section = std::string(Trim(body.substr(1, close == npos ? npos : close - 1)));
  } else if (!body.empty() && body.front() != ';') {
    size_t equals = body.find('=');
    if (equals != npos && equals > 0) line.key = std::string(Trim(body.substr(0, equals)));
  }
  // Moved last, because body is a view into text and would no longer be valid after the move.
  line.text = std::move(text);
  return line;
}

ProfileText::ProfileText(std::string_view bytes) {
  size_t start = 0;
  bool crlf_seen = false;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    size_t next = end == npos ? bytes.size() : end + 1;
    if (end == npos) end = bytes.size();
    size_t stop = end;
    // The test against start keeps an empty line from looking at a byte before its own beginning.
    if (stop > start && bytes[stop - 1] == '\r') {
      --stop;
      crlf_seen = true;
    }
    lines_.push_back(Parse(std::string(bytes.substr(start, stop - start))));
    start = next;
  }
  // One CRLF in the input is enough: Bytes then ends all lines that way, also those that had a
  // bare '\n'.
  if (crlf_seen) line_break_ = "\r\n";
}

size_t ProfileText::FindSection(std::string_view section) const {
  // The first match wins, so lookups and Set do not see a later section of the same name.
  for (size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].header && EqualNoCase(lines_[i].section, section)) return i;
  return npos;
}

// Gives the index one past the section's last line: the next header, or the number of lines when
// none follows.
size_t ProfileText::SectionEnd(size_t header) const {
  size_t end = header + 1;
  while (end < lines_.size() && !lines_[end].header) ++end;
  return end;
}

size_t ProfileText::FindKey(size_t header, std::string_view key) const {
  for (size_t i = header + 1, end = SectionEnd(header); i < end; ++i)
    if (!lines_[i].key.empty() && EqualNoCase(lines_[i].key, key)) return i;
  return npos;
}

std::optional<std::string> ProfileText::Value(std::string_view section,
                                              std::string_view key) const {
  size_t header = FindSection(section);
  if (header == npos) return std::nullopt;
  size_t at = FindKey(header, key);
  if (at == npos) return std::nullopt;
  // Cuts at the first '=', so "Key = a=b" gives a=b.
  std::string_view text = lines_[at].text;
  return std::string(Trim(text.substr(text.find('=') + 1)));
}

std::vector<std::string> ProfileText::Sections() const {
  std::vector<std::string> names;
  for (const Line& line : lines_) {
    if (!line.header) continue;
    bool seen = false;
    for (const std::string& name : names) seen = seen || EqualNoCase(name, line.section);
    if (!seen) names.push_back(line.section);
  }
  return names;
}

std::vector<std::string> ProfileText::Keys(std::string_view section) const {
  std::vector<std::string> names;
  size_t header = FindSection(section);
  if (header == npos) return names;
  // FindKey returns the first line with that name, so a repeated key is listed once, in its first
  // spelling.
  for (size_t i = header + 1, end = SectionEnd(header); i < end; ++i)
    if (!lines_[i].key.empty() && FindKey(header, lines_[i].key) == i)
      names.push_back(lines_[i].key);
  return names;
}

void ProfileText::Set(std::string_view section, std::string_view key, std::string_view value) {
  std::string text = std::string(key) + "=" + std::string(value);
  size_t header = FindSection(section);
  if (header == npos) {
    lines_.push_back(Parse("[" + std::string(section) + "]"));
    lines_.push_back(Parse(std::move(text)));
    return;
  }
  if (size_t at = FindKey(header, key); at != npos) {
    // The whole line is replaced, so the key takes the caller's spelling and old blanks around '='
    // go.
    lines_[at] = Parse(std::move(text));
    return;
  }
  // After the section's last key, so blank lines that part it from the
  // next section stay where they are.
  size_t insert = header + 1;
  // Comments count as well as keys. With the header at 0, a=1 at 1, a blank line at 2 and the next
  // header at 3, insert ends as 2. A section of blank lines alone takes the key right below its
  // header.
  for (size_t i = header + 1, end = SectionEnd(header); i < end; ++i)
    if (!Trim(lines_[i].text).empty()) insert = i + 1;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert), Parse(std::move(text)));
}

bool ProfileText::RemoveKey(std::string_view section, std::string_view key) {
  size_t header = FindSection(section);
  if (header == npos) return false;
  size_t at = FindKey(header, key);
  if (at == npos) return false;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(at));
  return true;
}

bool ProfileText::RemoveSection(std::string_view section) {
  bool removed = false;
  // Goes on until no section of that name is left; removing just the first would bring a later one
  // into view. The search starts afresh because erasing shifts the indexes.
  for (size_t header = FindSection(section); header != npos; header = FindSection(section)) {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(SectionEnd(header)));
    removed = true;
  }
  return removed;
}

std::string ProfileText::Bytes() const {
  std::string bytes;
  // Each line gets a break, so a last line that had none gains one.
  for (const Line& line : lines_) bytes += line.text + line_break_;
  return bytes;
}

}  // namespace zt::profile
