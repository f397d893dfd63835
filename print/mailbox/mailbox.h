// The printer mailbox: the shared block through which printed pages pass
// from the print processor (the writer, in the spooler) to the print
// library (the reader, in the connector's process), and the machine-wide
// kernel objects around one document. Compiled into each of the print
// path's deliverables.
#ifndef ZT_PRINT_MAILBOX_MAILBOX_H
#define ZT_PRINT_MAILBOX_MAILBOX_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/kernel_objects.h"

inline constexpr size_t kMailBoxPayloadBytes = 1048576;
inline constexpr int32_t kMailBoxLineWidth = 1728;    // pixels of a raster line
inline constexpr int32_t kMailBoxLineBytes = 216;     // bytes of a raster line
inline constexpr int32_t kMailBoxBitmapHeader = 8;    // width and height before the rows
inline constexpr int32_t kMailBoxMaxLines = (kMailBoxPayloadBytes - kMailBoxBitmapHeader) / kMailBoxLineBytes;
inline constexpr int32_t kMailBoxPaddedLines = 2338;  // a standard page with padding on

// The states of the block.
enum MailBoxState : int32_t {
  MAILBOX_EMPTY = 0,          // the writer may fill the next page
  MAILBOX_PAGE_READY = 1,     // a page (or the text) waits for the reader
  MAILBOX_DOCUMENT_DONE = 2,  // no more pages will be written or taken
  MAILBOX_ABORTED = 3,        // the other side must stop
};

// The block, little-endian as the machine writes it. A raster page is a
// Bitmap (width 1728, height, rows of 216 bytes, least significant bit
// first, 1 = black) at the start of the payload; length is the write
// offset of the next row. A text is length raw bytes.
struct MailBox {
  int32_t state;
  int32_t length;
  uint8_t payload[kMailBoxPayloadBytes];
};
static_assert(sizeof(MailBox) == 1048584);

// One process's hold on the block: the shared mapping, or a heap block of
// the same size of its own (private).
struct MailBoxHandle {
  int32_t is_private;
  HANDLE mapping;
  int32_t created;
  MailBox* box;
};

inline constexpr char kMailBoxName[] = "Global\\zentra.mapi.printer.shm";
inline constexpr char kPrinterMutexName[] = "Global\\zentra.mapi.printer.mutex";
inline constexpr char kPrinterEventName[] = "Global\\zentra.mapi.printer.event";

// The state word is the only synchronisation between the two processes:
// the writer's rows are visible to the reader once it sees the state that
// hands them over, and the reverse.
int32_t MailBoxGetState(const MailBox* box);
void MailBoxSetState(MailBox* box, int32_t state);

// Clears the handle and stores both flags. Private: a zeroed heap block.
// Shared: creates (create) or opens the named mapping and maps all of it;
// the creating side zeroes the block, also when it existed already. False
// when the block cannot be had.
bool OpenMailBox(MailBoxHandle* handle, bool create, bool is_private);

// Frees the private block, or unmaps the view and closes the mapping.
void CloseMailBox(MailBoxHandle* handle);

// The time-out of the reader's waits in ticks of 100 ms:
// $ZTMAPI_PRINTER_TIMEOUT seconds times 10 when it reads as a decimal
// number (a negative one counts as 0, a huge one is held at the largest
// time-out), else 300. Read on the first call and kept for the process.
int32_t GetPrinterTimeout();

// The machine-wide printer mutex (created or opened, not owned) and the
// auto-reset printer event (created or opened, not signalled); null with the
// last error.
HANDLE CreatePrinterMutex();
HANDLE CreatePrinterEvent();

// The name of the document mutex for the print shell's argument: "Global\"
// and the argument with every '\' and ':' made '@'.
std::string DocumentMutexName(const char* argument);

// The document mutex for that argument (created or opened, not owned); null
// with the last error.
HANDLE CreateDocumentMutex(const char* argument);

#endif
