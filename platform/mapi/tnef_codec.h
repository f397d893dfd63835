// The TNEF encoder and decoder behind the ITnef object.
#ifndef ZT_PLATFORM_MAPI_TNEF_CODEC_H
#define ZT_PLATFORM_MAPI_TNEF_CODEC_H
#pragma GCC visibility push(default)

#include <cstdint>
#include <vector>

#include "platform/mapi/tnef.h"

namespace zt::mapi::tnef {

// What one side (message or attachments) of an AddProps or ExtractProps
// call chose.
struct Choice {
  bool chosen = false;
  bool include = false;  // else exclude
  std::vector<ULONG> tags;
  bool Takes(ULONG tag) const;
};

struct Selection {
  Choice message;
  Choice attachments;
  void Add(ULONG flags, LPSPropTagArray list);
  bool Recipients() const { return message.Takes(PR_MESSAGE_RECIPIENTS_TAG); }
  bool Attachments() const {
    return attachments.chosen && (!message.chosen || message.Takes(PR_MESSAGE_ATTACHMENTS_TAG));
  }
  static constexpr ULONG PR_MESSAGE_RECIPIENTS_TAG = 0x0E12000D;
  static constexpr ULONG PR_MESSAGE_ATTACHMENTS_TAG = 0x0E13000D;
};

// The stream for the message as chosen: extra holds values given with
// ITnef::SetProps, recipients a table to write in place of the message's
// own (may be null).
HRESULT Encode(LPMESSAGE message, const Selection& selection, const std::vector<SPropValue>& extra,
               LPMAPITABLE recipients, bool pure, uint16_t key, std::vector<uint8_t>* out);

// Reads the whole stream and, when it is sound, sets what the selection
// chooses on the message.
HRESULT Decode(const uint8_t* data, size_t size, const Selection& selection, LPMESSAGE message);

}  // namespace zt::mapi::tnef

#pragma GCC visibility pop
#endif
