// A printed file handed to the printer mailer, which deletes it when the
// mailing ends. Since the mailer deletes what it is told, it takes a path
// only when it names a plain file directly inside the temporary folder it
// tells the print processor, with no link on the way.
#ifndef ZT_PRINT_MAILER_MAILED_FILE_H
#define ZT_PRINT_MAILER_MAILED_FILE_H

#include <memory>
#include <string>

class MailedFile {
 public:
  // The file, or null (traced) when the path is anything else.
  static std::unique_ptr<MailedFile> Take(const std::string& path);
  ~MailedFile();
  MailedFile(const MailedFile&) = delete;
  MailedFile& operator=(const MailedFile&) = delete;

  const std::string& path() const { return path_; }
  // Deletes the file inside the folder opened when it was taken.
  void Remove();

 private:
  MailedFile(int folder, std::string name, std::string path);
  int folder_;
  std::string name_;
  std::string path_;
};

#endif
