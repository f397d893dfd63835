#include "platform/registry/registry_tree.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

namespace zt::registry {
namespace {

constexpr DWORD kRegSz = 1;
constexpr DWORD kRegDword = 4;

bool Printable(unsigned char c) { return c >= 0x20 && c < 0x7F; }

std::string EscapeKeyName(const std::string& name) {
  std::string out;
  for (unsigned char c : name) {
    if (Printable(c) && c != '%' && c != '\\') {
      out.push_back(static_cast<char>(c));
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

std::string Quote(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '\\' || c == '"') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    } else if (Printable(c)) {
      out.push_back(static_cast<char>(c));
    } else {
      char buf[5];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    }
  }
  out.push_back('"');
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a quoted text at line[*pos]; *pos ends after the closing quote.
bool Unquote(std::string_view line, size_t* pos, std::string* out) {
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
    if (i + 2 >= text.size()) return false;
    int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
    if (hi < 0 || lo < 0) return false;
    out->push_back(static_cast<char>(hi * 16 + lo));
    i += 2;
  }
  return true;
}

bool IsPlainText(const Value& v) {
  if (v.type != kRegSz || v.data.empty() || v.data.back() != 0) return false;
  for (size_t i = 0; i + 1 < v.data.size(); ++i)
    if (v.data[i] == 0) return false;
  return true;
}

void WriteKey(const Key& key, const std::string& path, bool isRoot, std::string* out) {
  if (!isRoot || !key.values.empty()) {
    *out += "[" + path + "]\n";
    for (const auto& [name, value] : key.values) {
      *out += name.empty() ? std::string("@") : Quote(name);
      *out += "=";
      if (IsPlainText(value)) {
        *out += Quote(std::string_view(reinterpret_cast<const char*>(value.data.data()),
                                       value.data.size() - 1));
      } else if (value.type == kRegDword && value.data.size() == 4) {
        DWORD d;
        std::memcpy(&d, value.data.data(), 4);
        char buf[16];
        std::snprintf(buf, sizeof buf, "dword:%08x", static_cast<unsigned>(d));
        *out += buf;
      } else {
        char buf[24];
        std::snprintf(buf, sizeof buf, "hex(%x):", static_cast<unsigned>(value.type));
        *out += buf;
        for (size_t i = 0; i < value.data.size(); ++i) {
          std::snprintf(buf, sizeof buf, i ? ",%02x" : "%02x", value.data[i]);
          *out += buf;
        }
      }
      *out += "\n";
    }
  }
  for (const auto& [name, sub] : key.subkeys) {
    std::string child = EscapeKeyName(name);
    WriteKey(sub, isRoot ? child : path + "\\" + child, false, out);
  }
}

bool ParseValueData(std::string_view text, Value* value) {
  size_t pos = 0;
  if (!text.empty() && text[0] == '"') {
    std::string s;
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
  if (close == std::string_view::npos || close == 4) return false;
  DWORD type = 0;
  for (char c : text.substr(4, close - 4)) {
    int h = HexDigit(c);
    if (h < 0 || type > 0x0FFFFFFF) return false;
    type = type * 16 + static_cast<DWORD>(h);
  }
  std::string_view bytes = text.substr(close + 2);
  value->type = type;
  value->data.clear();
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

bool CaseLess::operator()(const std::string& a, const std::string& b) const {
  return strcasecmp(a.c_str(), b.c_str()) < 0;
}

std::vector<std::string> SplitPath(std::string_view path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('\\', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

const Key* FindKey(const Key& root, const std::vector<std::string>& path) {
  const Key* k = &root;
  for (const std::string& part : path) {
    auto it = k->subkeys.find(part);
    if (it == k->subkeys.end()) return nullptr;
    k = &it->second;
  }
  return k;
}

Key* FindKey(Key& root, const std::vector<std::string>& path) {
  return const_cast<Key*>(FindKey(static_cast<const Key&>(root), path));
}

std::string Serialize(const Key& root) {
  std::string out = "; registry store\n";
  WriteKey(root, "", true, &out);
  return out;
}

bool Parse(std::string_view text, Key* root, std::string* error) {
  *root = Key{};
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
      if (line.back() != ']') return fail("unterminated key");
      current = root;
      for (const std::string& escaped : SplitPath(line.substr(1, line.size() - 2))) {
        std::string name;
        if (!UnescapeKeyName(escaped, &name)) return fail("bad key name");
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
    current->values[name] = std::move(value);
  }
  return true;
}

}  // namespace zt::registry
