// The parts of an outgoing message the conversion reads: the body text and
// each attachment (in attachment order) with its name, method and bytes or
// embedded message.
#ifndef ZT_MAPI_CONVERT_MESSAGE_PARTS_H
#define ZT_MAPI_CONVERT_MESSAGE_PARTS_H

#include <string>
#include <vector>

#include "platform/mapi/mapi_interfaces.h"

// An attachment's data beyond this is not read (the conversion refuses it).
inline constexpr size_t kMaxAttachmentBytes = size_t{256} << 20;

struct AttachmentInfo {
  ULONG number = 0;
  ULONG method = 0;
  std::string name;  // long file name, else file name, else display name, else "attachment <n>"
};

// PR_BODY as its bytes; "" when the message has none.
HRESULT ReadBody(LPMAPIPROP lpProp, std::string* body);

HRESULT ListAttachments(LPMESSAGE lpMessage, std::vector<AttachmentInfo>* out);

// The bytes of PR_ATTACH_DATA_BIN; MAPI_E_TOO_BIG beyond kMaxAttachmentBytes.
HRESULT ReadAttachmentBytes(LPMESSAGE lpMessage, ULONG number, std::string* bytes);

// The body of an embedded message.
HRESULT ReadEmbeddedBody(LPMESSAGE lpMessage, ULONG number, std::string* body);

#endif
