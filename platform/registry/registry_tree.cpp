/*
 * Turns one registry root held in memory into text and back, and finds keys in it. Serialize
 * writes the generation line and hands the tree to WriteKey, which walks it depth first with one
 * shared path buffer. Parse goes the other way line by line: a bracketed line selects the current
 * key, and the value lines after it go there. What the writers escape, UnescapeKeyName, Unquote
 * and ParseValueData undo, so a change to one side needs the same change on the other.
 */
#include "platform/registry/registry_tree.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

namespace zt::registry {
namespace {

// The two types with a text form of their own. Other types, and data that does not fit these
// forms, go through hex(type).
constexpr DWORD kRegSz = 1;
constexpr DWORD kRegDword = 4;

bool Printable(unsigned char c) { return c >= 0x20 && c < 0x7F; }

constexpr std::string_view kGenerationLine = "; registry store generation ";

constexpr char kHex[] = "0123456789ABCDEF";
constexpr char kLowerHex[] = "0123456789abcdef";

// The writers below append to one growing text: the whole root is written
// for every change, so they copy runs of plain characters at once and make
// no temporaries.
bool PlainInKeyName(unsigned char c) { return Printable(c) && c != '%' && c != '\\'; }
bool PlainInQuotes(unsigned char c) { return Printable(c) && c != '\\' && c != '"'; }

// Appends text, each character for which plain is false replaced by escape's
// output.
template <typename Plain, typename Escape>
void AppendEscaped(std::string_view text, Plain plain, Escape escape, std::string* out) {
  // Start of the plain characters not yet copied. For the key name "a%b" the '%' at 1 flushes "a"
  // and writes %25, run becomes 2, and the append after the loop adds "b".
  size_t run = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (plain(c)) continue;
    out->append(text.data() + run, i - run);
    escape(c);
    run = i + 1;
  }
  out->append(text.data() + run, text.size() - run);
}

// A backslash inside a name becomes %5C, so a bare one in a written path is a separator between
// names.
void AppendEscapedKeyName(std::string_view name, std::string* out) {
  AppendEscaped(name, PlainInKeyName, [out](unsigned char c) {
    const char code[3] = {'%', kHex[c >> 4], kHex[c & 15]};
    out->append(code, 3);
  }, out);
}

// A newline in the text becomes \x0A, which keeps a value on one line; Parse cuts the file at
// newlines before it looks at quotes.
void AppendQuoted(std::string_view text, std::string* out) {
  out->push_back('"');
  AppendEscaped(text, PlainInQuotes, [out](unsigned char c) {
    if (c == '\\' || c == '"') {
      const char code[2] = {'\\', static_cast<char>(c)};
      out->append(code, 2);
    } else {
      const char code[4] = {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
      out->append(code, 4);
    }
  }, out);
  out->push_back('"');
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a quoted text at line[*pos]; *pos ends after the closing quote.
bool Unquote(std::string_view line, size_t* pos, std::string* out) {
  // *pos moves only on success; *out may hold part of the text after a failure.
  if (*pos >= line.size() || line[*pos] != '"') return false;
  out->clear();
  for (size_t i = *pos + 1; i < line.size(); ++i) {
    char c = line[i];
    if (c == '"') {
      *pos = i + 1;
      return true;
    }
    if (c != '\\') {
      out->push_back(c);
      continue;
    }
    // An escape takes one more character, or three for \xXX: \x41 gives 'A'. Another letter, or an
    // escape cut off by the end, refuses the whole text.
    if (++i >= line.size()) return false;
    if (line[i] == '\\' || line[i] == '"') {
      out->push_back(line[i]);
    } else if (line[i] == 'x' && i + 2 < line.size() && HexDigit(line[i + 1]) >= 0 &&
               HexDigit(line[i + 2]) >= 0) {
      out->push_back(static_cast<char>(HexDigit(line[i + 1]) * 16 + HexDigit(line[i + 2])));
      i += 2;
    } else {
      return false;
    }
  }
  return false;
}

bool UnescapeKeyName(std::string_view text, std::string* out) {
  out->clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out->push_back(text[i]);
      continue;
    }
    // Both digits must be there: "%5" at the end of a name is refused, "%5C" gives a backslash.
    if (i + 2 >= text.size()) return false;
    int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
    if (hi < 0 || lo < 0) return false;
    out->push_back(static_cast<char>(hi * 16 + lo));
    i += 2;
  }
  return true;
}

// The quoted form drops the final NUL and ParseValueData adds it back, so only text with exactly
// one NUL, at its end, survives the round trip that way.
bool IsPlainText(const Value& v) {
  if (v.type != kRegSz || v.data.empty() || v.data.back() != 0) return false;
  for (size_t i = 0; i + 1 < v.data.size(); ++i)
    if (v.data[i] == 0) return false;
  return true;
}

// Writes key (at *path, which is restored on return) and everything below it.
void WriteKey(const Key& key, std::string* path, bool isRoot, std::string* out) {
  // A key without values still gets its heading, or it would be lost on reading. The root needs
  // one, "[]", only when it has values.
  if (!isRoot || !key.values.empty()) {
    out->push_back('[');
    out->append(*path);
    out->append("]\n");
    for (const auto& [name, value] : key.values) {
      if (name.empty())
        out->push_back('@');
      else
        AppendQuoted(name, out);
      out->push_back('=');
      if (IsPlainText(value)) {
        AppendQuoted(std::string_view(reinterpret_cast<const char*>(value.data.data()),
                                      value.data.size() - 1),
                     out);
      } else if (value.type == kRegDword && value.data.size() == 4) {
        // A REG_DWORD that is not four bytes long takes the hex branch instead, which keeps its
        // length.
        DWORD d;
        std::memcpy(&d, value.data.data(), 4);
        char buf[16];
        std::snprintf(buf, sizeof buf, "dword:%08x", static_cast<unsigned>(d));
        out->append(buf);
      } else {
        char buf[24];
        std::snprintf(buf, sizeof buf, "hex(%x):", static_cast<unsigned>(value.type));
        out->append(buf);
        for (size_t i = 0; i < value.data.size(); ++i) {
          if (i) out->push_back(',');
          out->push_back(kLowerHex[value.data[i] >> 4]);
          out->push_back(kLowerHex[value.data[i] & 15]);
        }
      }
      out->push_back('\n');
    }
  }
  // Each subkey is appended to the shared path and cut off again after its subtree, so the next
  // sibling starts from this key's path. Keys directly below the root get no leading backslash.
  const size_t length = path->size();
  for (const auto& [name, sub] : key.subkeys) {
    if (!isRoot) path->push_back('\\');
    AppendEscapedKeyName(name, path);
    WriteKey(sub, path, false, out);
    path->resize(length);
  }
}

bool ParseValueData(std::string_view text, Value* value) {
  size_t pos = 0;
  if (!text.empty() && text[0] == '"') {
    std::string s;
    // Anything after the closing quote makes the line malformed.
    if (!Unquote(text, &pos, &s) || pos != text.size()) return false;
    value->type = kRegSz;
    value->data.assign(s.begin(), s.end());
    value->data.push_back(0);
    return true;
  }
  if (text.starts_with("dword:")) {
    std::string_view digits = text.substr(6);
    if (digits.size() != 8) return false;
    DWORD d = 0;
    for (char c : digits) {
      int h = HexDigit(c);
      if (h < 0) return false;
      d = d * 16 + static_cast<DWORD>(h);
    }
    value->type = kRegDword;
    value->data.resize(4);
    std::memcpy(value->data.data(), &d, 4);
    return true;
  }
  if (!text.starts_with("hex(")) return false;
  size_t close = text.find("):");
  // close is 4 when nothing stands between "hex(" and "):", so a type is required.
  if (close == std::string_view::npos || close == 4) return false;
  DWORD type = 0;
  for (char c : text.substr(4, close - 4)) {
    int h = HexDigit(c);
    // Checked before the shift: a value above 0x0FFFFFFF has no room for another hex digit, so a
    // type of nine significant digits is refused instead of wrapping.
    if (h < 0 || type > 0x0FFFFFFF) return false;
    type = type * 16 + static_cast<DWORD>(h);
  }
  std::string_view bytes = text.substr(close + 2);
  value->type = type;
  value->data.clear();
  // Pairs of digits with single commas between them: "41,00" gives two bytes, "41," is refused,
  // and nothing after the colon gives empty data.
  for (size_t i = 0; i < bytes.size();) {
    if (i + 2 > bytes.size() || HexDigit(bytes[i]) < 0 || HexDigit(bytes[i + 1]) < 0) return false;
    value->data.push_back(static_cast<BYTE>(HexDigit(bytes[i]) * 16 + HexDigit(bytes[i + 1])));
    i += 2;
    if (i < bytes.size()) {
      if (bytes[i] != ',' || i + 1 == bytes.size()) return false;
      ++i;
    }
  }
  return true;
}

}  // namespace

// Names that differ only in case are one map entry, and the spelling inserted first stays.
bool CaseLess::operator()(const std::string& a, const std::string& b) const {
  return strcasecmp(a.c_str(), b.c_str()) < 0;
}

std::vector<std::string> SplitPath(std::string_view path) {
  std::vector<std::string> parts;
  size_t start = 0;
  // After the last part end is path.size(), so start becomes size + 1 and the loop ends: "abc"
  // gives end 3, then start 4.
  while (start <= path.size()) {
    size_t end = path.find('\\', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

const Key* FindKey(const Key& root, const std::vector<std::string>& path) {
  // An empty path yields the root itself.
  const Key* k = &root;
  for (const std::string& part : path) {
    auto it = k->subkeys.find(part);
    if (it == k->subkeys.end()) return nullptr;
    k = &it->second;
  }
  return k;
}

Key* FindKey(Key& root, const std::vector<std::string>& path) {
  // The cast only gives back the write access that the caller's root already had.
  return const_cast<Key*>(FindKey(static_cast<const Key&>(root), path));
}

std::string Serialize(const Key& root, uint64_t generation) {
  std::string out;
  out.reserve(64 * 1024);
  out.append(kGenerationLine);
  out.append(std::to_string(generation));
  out.push_back('\n');
  std::string path;
  WriteKey(root, &path, true, &out);
  return out;
}

uint64_t GenerationOf(std::string_view head) {
  if (!head.starts_with(kGenerationLine)) return 0;
  head.remove_prefix(kGenerationLine.size());
  uint64_t generation = 0;
  size_t i = 0;
  for (; i < head.size() && head[i] >= '0' && head[i] <= '9'; ++i) {
    const auto digit = static_cast<uint64_t>(head[i] - '0');
    // Tests for overflow before multiplying. A count that does not fit 64 bits is treated as no
    // count, not as a wrapped one.
    if (generation > (UINT64_MAX - digit) / 10) return 0;
    generation = generation * 10 + digit;
  }
  // A count cut off by the end of head is not the whole count.
  if (i == 0 || i == head.size() || (head[i] != '\n' && head[i] != '\r')) return 0;
  return generation;
}

// *root is emptied first and filled as lines are read, so after a failure it holds what came
// before the bad line.
bool Parse(std::string_view text, Key* root, std::string* error) {
  *root = Key{};
  // Points into the tree; std::map nodes do not move when others are inserted, so it stays valid
  // while keys are added.
  Key* current = nullptr;
  size_t lineNo = 0;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == ';') continue;
    auto fail = [&](const char* why) {
      *error = "line " + std::to_string(lineNo) + ": " + why;
      return false;
    };
    if (line[0] == '[') {
      // Only the last character counts, so a name may itself contain ']': "[a]b]" names the key
      // a]b.
      if (line.back() != ']') return fail("unterminated key");
      current = root;
      // Split first, unescape afterwards: the other way round, a %5C inside a name would turn into
      // a separator. "[]" has no parts and leaves current at the root.
      for (const std::string& escaped : SplitPath(line.substr(1, line.size() - 2))) {
        std::string name;
        if (!UnescapeKeyName(escaped, &name)) return fail("bad key name");
        // Creates missing parents on the way, so a heading need not follow that of its parent.
        current = &current->subkeys[name];
      }
      continue;
    }
    if (!current) return fail("value outside a key");
    std::string name;
    size_t pos = 0;
    if (line[0] == '@') {
      pos = 1;
    } else if (!Unquote(line, &pos, &name)) {
      return fail("bad value name");
    }
    if (pos >= line.size() || line[pos] != '=') return fail("missing '='");
    Value value;
    if (!ParseValueData(line.substr(pos + 1), &value)) return fail("bad value data");
    // A name that occurs twice in a key keeps the later value.
    current->values[name] = std::move(value);
  }
  return true;
}

}  // namespace zt::registry
