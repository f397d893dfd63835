/*
 * Builds and splits the names of page part files, with the part letter taken from PartLetter.
 */
#include "common/files/document_file_names.h"

#include "common/files/document_files.h"
#include "common/files/file_names.h"

namespace ztfiles {

std::string PagePartFileName(const std::string& base, int page, int part) {
  return base + "." + std::to_string(page) + PartLetter(part);
}

// Leading zeros pass, so "007c" gives page 7, part 2; both outputs stay untouched on failure.
bool ParsePagePartExtension(const std::string& extension, int* page, int* part) {
  if (extension.size() < 2) return false;
  int number = 0;
  size_t i = 0;
  for (; i + 1 < extension.size(); ++i) {
    char c = extension[i];
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
    // Tested after each digit, so number peaks at 10009 and a long run of digits cannot overflow.
    if (number > kDocMaxPages) return false;
  }
  char letter = extension[i];
  if (number < 1 || letter < 'a' || letter > 'a' + kDocMaxPart) return false;
  *page = number;
  *part = letter - 'a';
  return true;
}

bool SplitAtLastDot(const std::string& name, std::string* stem, std::string* extension) {
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  *stem = name.substr(0, dot);
  *extension = name.substr(dot + 1);
  return true;
}

}  // namespace ztfiles
