// Any bytes as a driver stream: the parser stays inside the block and ends.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "print/processor/stream_parser.h"

namespace {

// Feeds each input to a fresh reader and parser over one mailbox block, and aborts when a page
// height or the block's length leaves its range.
class Quiet : public ParserEvents {
 public:
  bool BeforeCommand() override { return true; }
  bool PageEnded(MailBox* box, int32_t) override {
    int32_t height = 0;
    __builtin_memcpy(&height, box->payload + 4, sizeof height);
    if (height < 0 || height > kMailBoxMaxLines) std::abort();
    return true;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Opened once and kept for the whole run, so an input starts with whatever the one before it
  // left in the block.
  static MailBoxHandle handle = [] {
    MailBoxHandle h{};
    OpenMailBox(&h, true, true);
    return h;
  }();
  MemorySource source(data, size);
  StreamReader reader(&source);
  Quiet events;
  StreamParser parser(&reader, handle.box, &events);
  parser.Run();
  if (handle.box->length < 0 || handle.box->length > static_cast<int32_t>(kMailBoxPayloadBytes)) std::abort();
  return 0;
}
