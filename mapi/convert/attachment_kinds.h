// What an attachment of an outgoing message is, from its name and its
// first bytes (names and bytes come from outside: the content decides
// wherever it can, and an executable is known by either).
#ifndef ZT_MAPI_CONVERT_ATTACHMENT_KINDS_H
#define ZT_MAPI_CONVERT_ATTACHMENT_KINDS_H

#include <string>
#include <string_view>

enum class AttachmentKind {
  kTiff,     // pages read directly
  kText,     // laid out like the body
  kWave,     // voice
  kPrinted,  // printed through its application
  kSkipped,  // never sent: executables, scripts, archives, links, sound and video on a fax
};

struct AttachmentClass {
  AttachmentKind kind;
  const char* why;  // for a skipped kind: what it is
};

AttachmentClass ClassifyAttachment(std::string_view name, std::string_view head);

// The name's extension in lower case when it is one a printed copy may
// keep (the kinds the print shell has converters for and office documents);
// "" otherwise.
std::string SafeExtension(std::string_view name);

#endif
