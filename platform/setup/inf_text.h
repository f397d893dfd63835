// The text of a Windows 4 style INF file: sections of lines, each line an
// optional key and its comma-separated fields. Quotes keep commas,
// semicolons and blanks in a field ("" is one quote); ';' outside quotes
// starts a comment; '\' ending a line joins the next one; %name% is replaced
// from [Strings] (%% is one '%'), %<number>% is kept for the installer to
// fill with a directory. Section and key names compare without case.
#ifndef ZT_PLATFORM_SETUP_INF_TEXT_H
#define ZT_PLATFORM_SETUP_INF_TEXT_H
#pragma GCC visibility push(default)

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/win_types.h"

namespace zt::setup {

struct InfLine {
  std::string key;                  // empty when the line has no '='
  std::vector<std::string> fields;  // the values (the whole line without a key)
  // Field index (1-based after the key, as the Setup API counts); empty
  // when the line has no such field.
  const std::string& Field(size_t index) const;
};

struct InfSection {
  std::string name;
  std::vector<InfLine> lines;
};

class InfText {
 public:
  // Parses bytes; false with *error (the Setup API's code) and *error_line
  // (1-based) when a line stands before any section or a section header is
  // not closed.
  bool Parse(std::string_view bytes, DWORD* error, UINT* error_line);

  // The section of that name (sections of one name are joined), or null.
  const InfSection* Section(std::string_view name) const;
  // The first line of key in section, or null.
  const InfLine* Line(std::string_view section, std::string_view key) const;
  // The signature of [Version] ("$Windows NT$"...), empty without one.
  std::string Signature() const;

 private:
  std::vector<InfSection> sections_;
};

// ASCII comparison without case.
bool SameName(std::string_view a, std::string_view b);

}  // namespace zt::setup

#pragma GCC visibility pop
#endif
