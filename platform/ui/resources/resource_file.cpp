/*
 * Turns resource text into a ResourceFile and back, and keeps the parsed results where the program
 * and its loaded libraries can look them up. Parsing goes line by line: Tokenize cuts a line into
 * tokens, and Parser uses a stack of open blocks to pick the handler that stores them.
 * ParseResources hands over a result only when the whole text was accepted. WriteResources
 * produces the same line format with the file bytes as hex. The registration constructors parse
 * compiled text at start or load, into one program-wide object or into a mutex-guarded table keyed
 * by library handle, which the lookups read.
 */
#include "platform/ui/resources/resource_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/base/library_of_address.h"

namespace zt::ui::res {
namespace {

constexpr std::string_view kMarker = "zentra-resources 1";

// The quoted mark is kept apart from the text so that handlers can tell the word end from the text
// "end" and refuse a text where a number or flag belongs.
struct Token {
  std::string text;
  bool quoted = false;
};

// Splits a line into words and quoted texts (\" \\ \n \r \t \xNN inside).
bool Tokenize(std::string_view line, std::vector<Token>& tokens, std::string& why) {
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // A comment starts only where a token could start: in a quoted text or in the middle of a word
    // the # is an ordinary character.
    if (c == '#') break;
    Token token;
    if (c == '"') {
      token.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        if (d == '\\') {
          // A backslash as the last character leaves the loop with closed still false, so the line
          // is reported as unterminated text.
          if (i >= line.size()) break;
          const char e = line[i++];
          switch (e) {
            case 'n': d = '\n'; break;
            case 'r': d = '\r'; break;
            case 't': d = '\t'; break;
            case '"': d = '"'; break;
            case '\\': d = '\\'; break;
            case 'x': {
              int value = 0;
              // Exactly two characters are taken, so \x414 is the byte 0x41 followed by the
              // character 4. The length is checked first because from_chars is given a range that
              // must lie inside the line.
              if (i + 2 > line.size() ||
                  std::from_chars(line.data() + i, line.data() + i + 2, value, 16).ptr != line.data() + i + 2) {
                why = "bad \\x escape";
                return false;
              }
              i += 2;
              d = static_cast<char>(value);
              break;
            }
            default:
              why = std::string("unknown escape \\") + e;
              return false;
          }
        }
        token.text += d;
      }
      if (!closed) {
        why = "unterminated text";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '"') token.text += line[i++];
    }
    tokens.push_back(std::move(token));
  }
  return true;
}

// The whole token must be a decimal number that fits an int: 12a and an overflowing number both
// fail, while -5 passes. The value may already have been written when this returns false, so
// callers must go by the result.
bool Number(const Token& token, int& value) {
  if (token.quoted || token.text.empty()) return false;
  const char* begin = token.text.data();
  const char* end = begin + token.text.size();
  auto [ptr, ec] = std::from_chars(begin, end, value);
  return ec == std::errc() && ptr == end;
}

struct KeyName {
  const char* name;
  int vk;
};
constexpr KeyName kKeyNames[] = {
    {"BACK", 0x08},   {"TAB", 0x09},  {"RETURN", 0x0D}, {"ESCAPE", 0x1B}, {"SPACE", 0x20},
    {"PRIOR", 0x21},  {"NEXT", 0x22}, {"END", 0x23},    {"HOME", 0x24},   {"LEFT", 0x25},
    {"UP", 0x26},     {"RIGHT", 0x27}, {"DOWN", 0x28},  {"INSERT", 0x2D}, {"DELETE", 0x2E},
};

// A key: one letter or digit, a key name, F1 to F24, or a number.
bool KeyCode(const Token& token, int& vk) {
  const std::string& t = token.text;
  // A single character is settled here, before names and numbers: s and S both give 0x53, F alone
  // is the letter key, and 5 is the digit key 0x35 rather than code 5.
  if (t.size() == 1 && std::isalnum(static_cast<unsigned char>(t[0]))) {
    vk = std::toupper(static_cast<unsigned char>(t[0]));
    return true;
  }
  for (const KeyName& key : kKeyNames)
    if (t == key.name) {
      vk = key.vk;
      return true;
    }
  int n = 0;
  // Codes of the function keys are consecutive from 0x70, so F5 gives 0x70 + 5 - 1 = 0x74 and F24
  // gives 0x87. F25 falls through to the number case, which refuses it because of the letter.
  if (t.size() > 1 && t[0] == 'F' && Number(Token{t.substr(1)}, n) && n >= 1 && n <= 24) {
    vk = 0x70 + n - 1;
    return true;
  }
  return Number(token, vk) && vk > 0 && vk < 256;
}

struct ControlKind {
  const char* word;
  const char* window_class;
};
// Several words share one window class, so the word itself must be kept in the template to tell a
// push button from a check box. The word control is absent because its line names the class
// itself.
constexpr ControlKind kKinds[] = {
    {"push", "Button"},   {"default", "Button"}, {"check", "Button"},          {"radio", "Button"},
    {"group", "Button"},  {"text", "Static"},    {"rtext", "Static"},          {"ctext", "Static"},
    {"edit", "Edit"},     {"combo", "ComboBox"}, {"list", "ListBox"},          {"listview", "SysListView32"},
};

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  // Unsigned, because a negative char would index before the digit table. The byte 0xAF becomes
  // "af", high half first.
  for (unsigned char b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

// Reverses Hex: two digits make one byte, so an odd length is refused and an empty text gives no
// bytes. On failure bytes may hold the part decoded so far.
bool Unhex(const std::string& text, std::string& bytes) {
  if (text.size() % 2) return false;
  bytes.clear();
  for (size_t i = 0; i < text.size(); i += 2) {
    int value = 0;
    if (std::from_chars(text.data() + i, text.data() + i + 2, value, 16).ptr != text.data() + i + 2) return false;
    bytes += static_cast<char>(value);
  }
  return true;
}

// Writes a text so that Tokenize reads the same bytes back. Line breaks must be escaped because
// Parse splits at newlines before it looks at quotes.
std::string Quote(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      // Other control bytes get exactly two hex digits, the form Tokenize demands: byte 1 becomes
      // \x01, which with the final null fills the five-byte buffer. Since c is unsigned, bytes
      // from 0x80 up, as in UTF-8 text, are not taken for control bytes and pass unchanged.
      default:
        if (c < 0x20 || c == 0x7F) {
          char buffer[5];
          std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
          out += buffer;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

// Parses one text into the given ResourceFile, which may be left half filled on an error. Both
// constructor arguments are held by reference and must outlive the parser.
class Parser {
 public:
  Parser(ResourceFile& out, const FileReader& read_file) : out_(out), read_file_(read_file) {}

  bool Parse(std::string_view text, std::string& error) {
    size_t at = 0;
    while (at <= text.size()) {
      const size_t end = std::min(text.find('\n', at), text.size());
      ++line_;
      std::vector<Token> tokens;
      std::string why;
      // Lines without tokens, blank or only a comment, are counted but skipped, since Line and its
      // handlers read t[0] without a check.
      if (!Tokenize(text.substr(at, end - at), tokens, why) || (!tokens.empty() && !Line(tokens, why))) {
        error = "line " + std::to_string(line_) + ": " + why;
        return false;
      }
      at = end + 1;
    }
    if (!blocks_.empty()) {
      error = "line " + std::to_string(line_) + ": \"end\" missing";
      return false;
    }
    return true;
  }

 private:
  enum class Block { Dialog, Menu, Popup, Accelerators, Strings };

  bool Line(const std::vector<Token>& t, std::string& why) {
    // The marker is accepted on the first line but not required, so a hand-written script and the
    // compiled form take the same path. On a later line it is reported as an unknown resource.
    if (line_ == 1 && !t[0].quoted && t.size() == 2 && t[0].text + " " + t[1].text == kMarker) return true;
    // Tested before the block handlers, so one bare end closes whichever block is innermost. Only
    // a popup has its own entry in popups_ to remove; the entry of the menu itself stays until the
    // next menu replaces it.
    if (!t[0].quoted && t[0].text == "end") {
      if (blocks_.empty() || t.size() != 1) return Fail(why, "\"end\" without a block");
      if (blocks_.back() == Block::Popup) popups_.pop_back();
      blocks_.pop_back();
      return true;
    }
    if (blocks_.empty()) return TopLevel(t, why);
    switch (blocks_.back()) {
      case Block::Dialog: return DialogLine(t, why);
      case Block::Menu:
      case Block::Popup: return MenuLine(t, why);
      case Block::Accelerators: return AcceleratorLine(t, why);
      case Block::Strings: return StringLine(t, why);
    }
    return false;
  }

  static bool Fail(std::string& why, const std::string& text) {
    why = text;
    return false;
  }

  bool Id(const std::vector<Token>& t, size_t at, int& id, std::string& why) {
    if (t.size() <= at || !Number(t[at], id) || id < 0 || id > 0xFFFF) return Fail(why, "an id 0 to 65535 expected");
    return true;
  }

  bool TopLevel(const std::vector<Token>& t, std::string& why) {
    const std::string& word = t[0].text;
    int id = 0;
    // Handled before the id check because a strings block has no id. The other words need one, so
    // an unknown word without an id is reported as a missing id.
    if (word == "strings" && t.size() == 1) {
      blocks_.push_back(Block::Strings);
      return true;
    }
    if (!Id(t, 1, id, why)) return false;
    if (word == "dialog") {
      DialogTemplate dialog;
      dialog.id = id;
      if (t.size() < 6 || !Number(t[2], dialog.x) || !Number(t[3], dialog.y) || !Number(t[4], dialog.cx) ||
          !Number(t[5], dialog.cy) || dialog.cx < 0 || dialog.cy < 0)
        return Fail(why, "dialog: id, x, y, width, height expected");
      // The rest of the line may hold caption, font and flags in mixed order. A bare word that
      // fits neither caption nor font is stored as a flag without being checked, so a misspelt
      // flag is not reported here.
      for (size_t i = 6; i < t.size(); ++i) {
        if (t[i].text == "caption" && !t[i].quoted && i + 1 < t.size() && t[i + 1].quoted) {
          dialog.caption = t[++i].text;
        } else if (t[i].text == "font" && !t[i].quoted && i + 2 < t.size() && Number(t[i + 1], dialog.font_size) &&
                   t[i + 2].quoted && dialog.font_size > 0 && dialog.font_size < 100) {
          dialog.font_face = t[i + 2].text;
          i += 2;
        } else if (!t[i].quoted) {
          dialog.flags.push_back(t[i].text);
        } else {
          return Fail(why, "dialog: unexpected text " + Quote(t[i].text));
        }
      }
      if (out_.dialogs.count(id)) return Fail(why, "dialog " + std::to_string(id) + " twice");
      out_.dialogs[id] = std::move(dialog);
      // Points into a std::map, whose elements keep their address when others are added, so it
      // stays valid while the dialog's control lines are read.
      current_dialog_ = &out_.dialogs[id];
      blocks_.push_back(Block::Dialog);
      return true;
    }
    if (word == "menu" && t.size() == 2) {
      if (out_.menus.count(id)) return Fail(why, "menu " + std::to_string(id) + " twice");
      out_.menus[id].id = id;
      popups_.assign(1, &out_.menus[id].items);
      blocks_.push_back(Block::Menu);
      return true;
    }
    if (word == "accelerators" && t.size() == 2) {
      if (out_.accelerators.count(id)) return Fail(why, "accelerators " + std::to_string(id) + " twice");
      out_.accelerators[id].id = id;
      current_table_ = &out_.accelerators[id];
      blocks_.push_back(Block::Accelerators);
      return true;
    }
    // Bitmap is also what an unknown word gets here; the next test keeps such a word from using
    // it.
    const FileKind kind = word == "icon" ? FileKind::Icon : word == "cursor" ? FileKind::Cursor : FileKind::Bitmap;
    if (word == "icon" || word == "cursor" || word == "bitmap") {
      std::string bytes;
      // The compiled form has the word data and hex digits, the script a quoted file name. Only
      // the second needs the reader, so compiled text parses without one.
      if (t.size() == 4 && !t[2].quoted && t[2].text == "data" && t[3].quoted) {
        if (!Unhex(t[3].text, bytes)) return Fail(why, "bad data of " + word);
      } else if (t.size() == 3 && t[2].quoted) {
        if (!read_file_) return Fail(why, "a file name is not allowed here");
        if (!read_file_(t[2].text, bytes)) return Fail(why, "cannot read " + Quote(t[2].text));
      } else {
        return Fail(why, word + ": id and file name expected");
      }
      out_.files[{kind, id}] = std::move(bytes);
      return true;
    }
    return Fail(why, "unknown resource \"" + word + "\"");
  }

  bool DialogLine(const std::vector<Token>& t, std::string& why) {
    ControlTemplate control;
    // Index of the id token. The class name of a control line moves it from 1 to 2, and the fields
    // after it are found relative to it: push 1 "OK" 10 20 50 14 has seven tokens, just the at + 6
    // required.
    size_t at = 1;
    control.kind = t[0].text;
    if (control.kind == "control") {
      if (t.size() < 2 || !t[1].quoted || t[1].text.empty()) return Fail(why, "control: a window class name expected");
      control.window_class = t[1].text;
      at = 2;
    } else {
      for (const ControlKind& kind : kKinds)
        if (control.kind == kind.word) control.window_class = kind.window_class;
      if (control.window_class.empty() || t[0].quoted) return Fail(why, "unknown control kind \"" + control.kind + "\"");
    }
    if (!Id(t, at, control.id, why)) return false;
    if (t.size() < at + 6 || !t[at + 1].quoted || !Number(t[at + 2], control.x) || !Number(t[at + 3], control.y) ||
        !Number(t[at + 4], control.cx) || !Number(t[at + 5], control.cy) || control.cx < 0 || control.cy < 0)
      return Fail(why, control.kind + ": id, text, x, y, width, height expected");
    control.text = t[at + 1].text;
    // Flags are stored as written, without a check against known words.
    for (size_t i = at + 6; i < t.size(); ++i) {
      if (t[i].quoted) return Fail(why, "unexpected text " + Quote(t[i].text));
      control.flags.push_back(t[i].text);
    }
    current_dialog_->controls.push_back(std::move(control));
    return true;
  }

  bool MenuLine(const std::vector<Token>& t, std::string& why) {
    MenuItemTemplate item;
    const std::string& word = t[0].text;
    if (word == "separator" && t.size() == 1) {
      item.separator = true;
      popups_.back()->push_back(item);
      return true;
    }
    size_t at = 1;
    if (word == "popup") {
      if (t.size() < 2 || !t[1].quoted) return Fail(why, "popup: its text expected");
      item.popup = true;
      item.text = t[1].text;
      at = 2;
    } else if (word == "item") {
      if (!Id(t, 1, item.id, why)) return false;
      if (t.size() < 3 || !t[2].quoted) return Fail(why, "item: id and text expected");
      item.text = t[2].text;
      at = 3;
    } else {
      return Fail(why, "item, popup or separator expected");
    }
    for (size_t i = at; i < t.size(); ++i) {
      if (t[i].text == "checked" && !t[i].quoted) item.checked = true;
      else if (t[i].text == "grayed" && !t[i].quoted) item.grayed = true;
      else return Fail(why, "unknown menu flag " + Quote(t[i].text));
    }
    // Added only after the flags were accepted, and before the popup branch below, which needs the
    // item at its final place in the list.
    popups_.back()->push_back(std::move(item));
    if (word == "popup") {
      // The pointer refers into an element of the parent's vector, which would dangle if that
      // vector grew. It does not grow while the popup is open, because new items go to the
      // innermost list, and end removes the pointer before the parent gets its next item.
      popups_.push_back(&popups_.back()->back().items);
      blocks_.push_back(Block::Popup);
    }
    return true;
  }

  // Key first, then id, then modifiers in free order: S 100 ctrl gives key 0x53, id 100 and ctrl
  // set.
  bool AcceleratorLine(const std::vector<Token>& t, std::string& why) {
    AcceleratorTemplate key;
    if (t.size() < 2 || !KeyCode(t[0], key.key)) return Fail(why, "accelerator: key and id expected");
    if (!Id(t, 1, key.id, why)) return false;
    for (size_t i = 2; i < t.size(); ++i) {
      if (t[i].text == "ctrl") key.ctrl = true;
      else if (t[i].text == "shift") key.shift = true;
      else if (t[i].text == "alt") key.alt = true;
      else return Fail(why, "unknown modifier " + Quote(t[i].text));
    }
    current_table_->keys.push_back(key);
    return true;
  }

  // The id stands first here, with no word before it, hence index 0.
  bool StringLine(const std::vector<Token>& t, std::string& why) {
    int id = 0;
    if (!Id(t, 0, id, why)) return false;
    if (t.size() != 2 || !t[1].quoted) return Fail(why, "string: id and text expected");
    if (out_.strings.count(id)) return Fail(why, "string " + std::to_string(id) + " twice");
    out_.strings[id] = t[1].text;
    return true;
  }

  ResourceFile& out_;
  // An empty function means that file names are refused.
  const FileReader& read_file_;
  int line_ = 0;
  // Innermost open block last; empty at top level, and it must be empty again at the end of the
  // text.
  std::vector<Block> blocks_;
  // The item lists of the open menu and its open popups, outermost first; new items go to the last
  // one.
  std::vector<std::vector<MenuItemTemplate>*> popups_;
  DialogTemplate* current_dialog_ = nullptr;
  AcceleratorTable* current_table_ = nullptr;
};

void WriteFlags(std::string& out, const std::vector<std::string>& flags) {
  for (const std::string& flag : flags) out += " " + flag;
}

// Recurses into popups and closes each with its own end, as MenuLine expects. The indent is for
// readers only, since Tokenize skips spaces. A popup line carries no id.
void WriteMenuItems(std::string& out, const std::vector<MenuItemTemplate>& items, int depth) {
  const std::string indent(static_cast<size_t>(depth) * 2, ' ');
  for (const MenuItemTemplate& item : items) {
    if (item.separator) {
      out += indent + "separator\n";
      continue;
    }
    out += indent + (item.popup ? "popup " : "item " + std::to_string(item.id) + " ") + Quote(item.text);
    if (item.checked) out += " checked";
    if (item.grayed) out += " grayed";
    out += "\n";
    if (item.popup) {
      WriteMenuItems(out, item.items, depth + 1);
      out += indent + "end\n";
    }
  }
}

// Created on first use, so a registration that runs before main finds it whatever the order of
// static constructors.
ResourceFile& Registered() {
  static ResourceFile* file = new ResourceFile;  // resources may be read from exit handlers
  return *file;
}

// Libraries register while the loader runs their constructors, on whatever
// thread loads them.
struct LibraryTable {
  // Guards the map, not the resources it points to: readers use those after the lock is released.
  std::mutex lock;
  std::unordered_map<const void*, std::unique_ptr<ResourceFile>> files;
};

// Not freed, so that a registration destroyed during exit still finds the table and its mutex.
LibraryTable& Libraries() {
  static LibraryTable* table = new LibraryTable;
  return *table;
}

// Passes no file reader, so compiled text that names a file instead of holding its bytes ends here
// too. On success the previous content of out is replaced, not added to.
void ParseOrAbort(const char* what, const char* compiled, std::size_t size, ResourceFile& out) {
  std::string error;
  // The generator wrote and checked this text; a failure here is a build fault.
  if (!ParseResources(std::string_view(compiled, size), out, error)) {
    std::fprintf(stderr, "%s resources: %s\n", what, error.c_str());
    std::abort();
  }
}

}  // namespace

bool ControlTemplate::Has(std::string_view flag) const {
  return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

bool DialogTemplate::Has(std::string_view flag) const {
  return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

bool ParseResources(std::string_view text, ResourceFile& out, std::string& error, const FileReader& read_file) {
  // Parsed into a local object first, so a failure leaves the caller's out as it was.
  ResourceFile parsed;
  Parser parser(parsed, read_file);
  if (!parser.Parse(text, error)) return false;
  out = std::move(parsed);
  return true;
}

bool IsCompiledResources(std::string_view text) {
  // The marker must be followed by a newline or the end of the text, so a first line
  // "zentra-resources 12" does not count. A shorter text is no problem, as substr stops at its
  // end.
  return text.substr(0, kMarker.size()) == kMarker &&
         (text.size() == kMarker.size() || text[kMarker.size()] == '\n');
}

// The maps are ordered, so blocks come out by ascending id and equal content gives equal text.
std::string WriteResources(const ResourceFile& file) {
  std::string out(kMarker);
  out += "\n";
  for (const auto& [id, dialog] : file.dialogs) {
    // Caption and font are written even when they are empty or the default, so reading the text
    // back does not depend on the defaults in DialogTemplate.
    out += "dialog " + std::to_string(id) + " " + std::to_string(dialog.x) + " " + std::to_string(dialog.y) + " " +
           std::to_string(dialog.cx) + " " + std::to_string(dialog.cy) + " caption " + Quote(dialog.caption) +
           " font " + std::to_string(dialog.font_size) + " " + Quote(dialog.font_face);
    WriteFlags(out, dialog.flags);
    out += "\n";
    for (const ControlTemplate& c : dialog.controls) {
      // The window class is written only for the kind control; for the other kinds DialogLine
      // finds it again from the word.
      out += "  " + c.kind + (c.kind == "control" ? " " + Quote(c.window_class) : std::string()) + " " +
             std::to_string(c.id) + " " + Quote(c.text) + " " + std::to_string(c.x) + " " + std::to_string(c.y) +
             " " + std::to_string(c.cx) + " " + std::to_string(c.cy);
      WriteFlags(out, c.flags);
      out += "\n";
    }
    out += "end\n";
  }
  for (const auto& [id, menu] : file.menus) {
    out += "menu " + std::to_string(id) + "\n";
    WriteMenuItems(out, menu.items, 1);
    out += "end\n";
  }
  for (const auto& [id, table] : file.accelerators) {
    out += "accelerators " + std::to_string(id) + "\n";
    for (const AcceleratorTemplate& key : table.keys) {
      out += "  " + std::to_string(key.key) + " " + std::to_string(key.id);
      if (key.ctrl) out += " ctrl";
      if (key.shift) out += " shift";
      if (key.alt) out += " alt";
      out += "\n";
    }
    out += "end\n";
  }
  if (!file.strings.empty()) {
    out += "strings\n";
    for (const auto& [id, text] : file.strings) out += "  " + std::to_string(id) + " " + Quote(text) + "\n";
    out += "end\n";
  }
  for (const auto& [key, bytes] : file.files) {
    const char* word = key.first == FileKind::Icon ? "icon" : key.first == FileKind::Cursor ? "cursor" : "bitmap";
    out += std::string(word) + " " + std::to_string(key.second) + " data \"" + Hex(bytes) + "\"\n";
  }
  return out;
}

const ResourceFile& ProgramResources() { return Registered(); }

ProgramResourceRegistration::ProgramResourceRegistration(const char* compiled, std::size_t size) {
  ParseOrAbort("program", compiled, size, Registered());
}

// The lock covers only the lookup. The returned pointer is valid until the library's registration
// is destroyed, so a caller must not keep it past the unload.
const ResourceFile* LibraryResources(const void* module) {
  if (!module) return nullptr;
  LibraryTable& table = Libraries();
  std::lock_guard<std::mutex> hold(table.lock);
  auto it = table.files.find(module);
  return it == table.files.end() ? nullptr : it->second.get();
}

// The address of the compiled text tells which library it lies in, so the pointer must be the
// library's own data and not a copy.
LibraryResourceRegistration::LibraryResourceRegistration(const char* compiled, std::size_t size)
    : module_(DynamicLibraryOf(compiled)) {
  if (!module_) {
    // Compiled into the program after all: they are the program's.
    ParseOrAbort("program", compiled, size, Registered());
    return;
  }
  // Parsed before the lock is taken, so other threads wait only for the insertion.
  auto file = std::make_unique<ResourceFile>();
  ParseOrAbort("library", compiled, size, *file);
  LibraryTable& table = Libraries();
  std::lock_guard<std::mutex> hold(table.lock);
  table.files[module_] = std::move(file);
}

// Frees the library's resources and ends the pointers LibraryResources gave out for it. With a
// null handle the resources went to the program and stay.
LibraryResourceRegistration::~LibraryResourceRegistration() {
  if (!module_) return;
  LibraryTable& table = Libraries();
  std::lock_guard<std::mutex> hold(table.lock);
  table.files.erase(module_);
}

}  // namespace zt::ui::res
