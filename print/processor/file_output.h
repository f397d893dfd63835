// Where a file-mode job's pages or text go: a TIFF or text file handed to
// the printer mailer of the job's user, or the job's own output file.
//
// A handed file is made exclusively (no link followed, mode 0600) in a
// folder opened once: $ZTMAPIPRTMP, else the temporary folder the user's
// mailer names (only when it is the user's own and no link), else the
// spooler's own. When the spooler runs as another account the file is
// given to the job's user, who must be able to read and delete it.
#ifndef ZT_PRINT_PROCESSOR_FILE_OUTPUT_H
#define ZT_PRINT_PROCESSOR_FILE_OUTPUT_H

#include <string>

#include "common/export/tiff_writer.h"
#include "platform/base/kernel_objects.h"
#include "print/processor/mailer_client.h"
#include "print/processor/stream_parser.h"

class FileOutput : public ParserEvents {
 public:
  // output: the job's own output file ("" or one starting with "NUL:" for
  // none); document: the job's document name, for the mailer.
  FileOutput(JobUser user, std::string output, std::u16string document);
  ~FileOutput() override;
  FileOutput(const FileOutput&) = delete;
  FileOutput& operator=(const FileOutput&) = delete;

  // Chooses the folder and makes the placeholder name; false with the
  // last error.
  bool Prepare();

  bool BeforeCommand() override { return true; }
  void KindKnown(DocumentKind kind) override { kind_ = kind; }
  bool PageEnded(MailBox* box, int32_t page) override;
  bool TextEnded(MailBox* box) override;

  // Ends the job: on success writes what the pages made and hands a
  // temporary file to the mailer; on failure (or a failed hand-over)
  // deletes it. Removes the placeholder. The job's result.
  bool Finish(bool parsed);

  // The handed file's path (tests).
  const std::string& path() const { return path_; }

 private:
  bool TemporaryName() const { return temporary_; }
  bool OpenFolder();
  bool OpenDestination();
  bool Write(const void* bytes, size_t size);
  bool CopyScratch();
  void Discard();

  JobUser user_;
  std::string output_;
  std::u16string document_;
  bool temporary_ = false;
  DocumentKind kind_ = DocumentKind::kUnknown;
  std::string folder_;          // of a temporary name
  int folder_fd_ = -1;
  std::string stem_;            // the placeholder's name in the folder
  std::string name_;            // the file's name in the folder
  std::string path_;            // folder + name
  int fd_ = -1;                 // the temporary file being written
  HANDLE output_file_ = INVALID_HANDLE_VALUE;  // the job's own output file
  std::string scratch_;         // pages as TIFF, before they are copied out
  TiffDocument scratch_pages_;  // scratch_, open while its pages are written
};

#endif
