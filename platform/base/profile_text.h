// The text of one ini profile file, line by line, as the profile functions
// read and change it. Section and key names compare without regard to case
// (ASCII); the first section of a name and the first key of a name within it
// are the ones that count. Lines that are no section and no "key=value"
// (comments, blank lines, stray text) are kept as they stand.
#ifndef ZT_PLATFORM_BASE_PROFILE_TEXT_H
#define ZT_PLATFORM_BASE_PROFILE_TEXT_H
#pragma GCC visibility push(default)

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zt::profile {

class ProfileText {
 public:
  // Splits bytes into lines (LF or CR LF); a file that ends without a line
  // break loses nothing.
  explicit ProfileText(std::string_view bytes = {});

  // The value of key in section, without the blanks around it; null when
  // there is no such key.
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  // The section names in file order (each name once), and the key names of
  // one section in file order.
  std::vector<std::string> Sections() const;
  std::vector<std::string> Keys(std::string_view section) const;

  // Sets key to value, in place when the key exists, else at the end of the
  // section, which is added at the end of the file when missing.
  void Set(std::string_view section, std::string_view key, std::string_view value);
  // Removes the key; false when there was none.
  bool RemoveKey(std::string_view section, std::string_view key);
  // Removes every section of that name with all its lines; false when there
  // was none.
  bool RemoveSection(std::string_view section);

  // The file's bytes, with the line break the file used (LF for a new file).
  std::string Bytes() const;

 private:
  struct Line {
    std::string text;
    std::string section;  // the name when the line is a section header
    std::string key;      // the name when the line is "key=value"
    bool header = false;
  };
  // Index of the first header of section, or npos.
  size_t FindSection(std::string_view section) const;
  // One past the last line of the section whose header is at index.
  size_t SectionEnd(size_t header) const;
  size_t FindKey(size_t header, std::string_view key) const;
  static Line Parse(std::string text);

  std::vector<Line> lines_;
  std::string line_break_ = "\n";
};

// Whether a and b are equal without regard to ASCII case.
bool EqualNoCase(std::string_view a, std::string_view b);

}  // namespace zt::profile

#pragma GCC visibility pop
#endif
