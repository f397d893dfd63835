/*
 * Takes the page in the mailbox's payload as a Bitmap and writes it to a TIFF file with G4
 * compression. The mailbox stays open until the writer is done, since the bitmap lies inside it.
 */
#include "print/shell/page_mode.h"

#include "common/bitmap/bitmap.h"
#include "common/export/tiff_writer.h"
#include "common/trace/trace.h"
#include "platform/com/hresult.h"
#include "print/mailbox/mailbox.h"

namespace ztshell {

int WriteMailBoxPage(int page, const std::string& path) {
  MailBoxHandle handle{};
  if (!OpenMailBox(&handle, false, false)) {
    TracePrintf(__FILE__, __LINE__, TRACE_ERROR, "OpenMailBox() failed: hr=%lx\n", static_cast<unsigned long>(E_FAIL));
    return 1;
  }
  // The writer's header is checked before the rows behind it are trusted.
  Bitmap* bitmap = reinterpret_cast<Bitmap*>(handle.box->payload);
  // Stands when the header's width or height is out of range and nothing is written.
  int result = -1;
  if (bitmap->width == kMailBoxLineWidth && bitmap->height > 0 && bitmap->height <= kMailBoxMaxLines) {
    int32_t counter = page <= 1 ? 1 : page;
    result = WriteTiff(bitmap, path.c_str(), kTiffCompressG4, &counter, 0, nullptr, nullptr, nullptr, nullptr, 0, 0);
  }
  CloseMailBox(&handle);
  return result;
}

}  // namespace ztshell
