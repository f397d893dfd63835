// A stand-in for the print processor's hand-over, for the checks that run
// the printer mailer on an X server: asks the mailer of this user for its
// temporary folder, writes a printed fax page there and hands it over.
//
//   zt_test_mailer_client FILE-NAME DOCUMENT-NAME
//
// Exit status 0 when the mailer took the request, 1 otherwise.
#include <cstdio>
#include <string>

#include "common/bitmap/bitmap.h"
#include "common/export/tiff_writer.h"
#include "platform/base/kernel_objects.h"
#include "platform/base/system_folders.h"
#include "print/mailer/mailer_pipe.h"

namespace {

bool Call(int32_t code, const std::string& path, const std::string& text, PrinterMailerReply* reply) {
  PrinterMailerRequest request{};
  request.code = code;
  MailerPathCopy(request.path, path);
  MailerFieldCopy(request.text, text);
  DWORD read = 0;
  return CallNamedPipe(MailerPipeName(CurrentUserName()).c_str(), &request, sizeof request, reply, sizeof *reply,
                       &read, 5000) &&
         read == sizeof *reply;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zt_test_mailer_client FILE-NAME DOCUMENT-NAME\n");
    return 2;
  }
  PrinterMailerReply reply{};
  if (!Call(MAILER_GET_TEMP_DIR, "", "", &reply)) {
    std::fprintf(stderr, "no mailer answers\n");
    return 1;
  }
  const std::string path = MailerFieldText(reply.path) + argv[1];
  Bitmap* page = bm_CreateFaxPage();
  for (int row = 200; row < 260; ++row)
    for (int x = 20; x < 196; ++x) page->bits[row * 216 + x] = 0xFF;
  const bool written = WriteTiffSimple(page, path.c_str(), kTiffCompressG4) == 0;
  bm_FreeBitmap(page);
  if (!written || !Call(MAILER_SEND_FILE, path, argv[2], &reply)) {
    std::fprintf(stderr, "%s not handed over\n", path.c_str());
    return 1;
  }
  std::printf("%s\n", path.c_str());
  return 0;
}
