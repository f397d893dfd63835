// Names in the file set of an exported document.
#ifndef ZT_COMMON_FILES_DOCUMENT_FILE_NAMES_H
#define ZT_COMMON_FILES_DOCUMENT_FILE_NAMES_H

#include <string>

namespace ztfiles {

// "<base>.<page><letter>": the file of one page part (part 0 is 'a').
std::string PagePartFileName(const std::string& base, int page, int part);

// Reads an extension "<page><letter>": a whole page number 1..1000 (digits
// only) followed by exactly one part letter 'a'..'q'. False for anything
// else ("1ab", "0a", "1001a", "-1a", "1r", "a").
bool ParsePagePartExtension(const std::string& extension, int* page, int* part);

// Splits a name at its last '.': false when it has none.
bool SplitAtLastDot(const std::string& name, std::string* stem, std::string* extension);

}  // namespace ztfiles

#endif
