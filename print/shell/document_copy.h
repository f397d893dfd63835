// The private folder a document is converted in: the print shell prints
// files that arrived by mail, so a converter sees only a copy under a fixed
// name in a folder no other account can enter, never the original path.
#ifndef ZT_PRINT_SHELL_DOCUMENT_COPY_H
#define ZT_PRINT_SHELL_DOCUMENT_COPY_H

#include <string>

#include "platform/com/hresult.h"

namespace ztshell {

class DocumentCopy {
 public:
  DocumentCopy() = default;
  ~DocumentCopy();  // removes the folder and all in it
  DocumentCopy(const DocumentCopy&) = delete;
  DocumentCopy& operator=(const DocumentCopy&) = delete;

  // Makes the folder (mode 0700, in the temporary folder) and copies the
  // file into it as "document" + extension. Only a regular file that is no
  // program (no execute bit, no executable header) is copied:
  // E_ACCESSDENIED otherwise; a file that cannot be read or copied gives
  // the error of its failure.
  HRESULT Make(const std::string& path, const std::string& extension);

  const std::string& folder() const { return folder_; }
  // The copy and the converter's output, relative to the folder (a
  // converter program runs there) and absolute.
  std::string input_name() const { return "./document" + extension_; }
  std::string output_name() const { return "./output"; }
  std::string input_path() const { return folder_ + "/document" + extension_; }
  std::string output_path() const { return folder_ + "/output"; }

 private:
  std::string folder_;
  std::string extension_;
};

// The whole of the file at path; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string* bytes);

}  // namespace ztshell

#endif
