// The print library's exports: one document at a time per machine, from
// the print shell through the print processor and the printer mailbox to
// the server.
#include "print/prlib/ztprlib.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "common/bitmap/bitmap.h"
#include "platform/base/kernel_objects.h"
#include "platform/base/system_folders.h"
#include "print/mailbox/mailbox.h"
#include "print/prlib/send_pages.h"

struct ZTPrinterCell {
  HANDLE mutex;
};

namespace {

constexpr int16_t kFormatRaster = 0;
constexpr DWORD kPollMs = 100;
constexpr DWORD kShellEndMs = 30000;
constexpr size_t kUserChars = sizeof(a_userid) - 1;

HRESULT LastErrorResult() { return HRESULT_FROM_WIN32(static_cast<LONG>(GetLastError())); }

bool TextKind(int16_t kind) { return kind == 2 || kind == 6; }

// A page the mailbox holds, as the writer (another process) left it: a
// width of 1728 and a height the block can hold.
const Bitmap* CheckedPage(const MailBox* box) {
  const auto* page = reinterpret_cast<const Bitmap*>(box->payload);
  if (page->width != kMailBoxLineWidth || page->height < 0 || page->height > kMailBoxMaxLines) return nullptr;
  return page;
}

bool Blank(const Bitmap* page) {
  const size_t bytes = static_cast<size_t>(BitmapImageBytes(page->width, page->height));
  for (size_t i = 0; i < bytes; ++i)
    if (page->bits[i]) return false;
  return true;
}

// What one document holds, released in the end steps' order.
struct DocumentHold {
  HANDLE event = nullptr;
  HANDLE document_mutex = nullptr;
  bool document_mutex_owned = false;
  HANDLE shell = nullptr;
  MailBoxHandle box{};
  bool box_open = false;
};

class DocumentRun {
 public:
  DocumentRun(const char* path, RpcClient* client, int32_t block_size, const char* user, int32_t document,
              int32_t* page_counter, int16_t kind, BOOL convert)
      : path_(path),
        client_(client),
        block_size_(block_size),
        user_(user),
        document_(document),
        counter_(page_counter),
        kind_(kind),
        convert_(convert) {}

  HRESULT Run(DocumentHold* hold);

 private:
  HRESULT AwaitWriter(DocumentHold* hold);
  HRESULT Pages(DocumentHold* hold);
  HRESULT Upload(const uint8_t* bytes, int32_t length, int16_t format);
  HRESULT TakePage(MailBox* box);

  const char* path_;
  RpcClient* client_;
  int32_t block_size_;
  const char* user_;
  int32_t document_;
  int32_t* counter_;
  int16_t kind_;
  BOOL convert_;
};

HRESULT DocumentRun::Run(DocumentHold* hold) {
  if (!(hold->event = CreatePrinterEvent())) return LastErrorResult();
  const std::string shell = InstallationLibraryFolder() + "/ztprshtl";
  std::string argument;
  argument += convert_ ? '1' : '0';
  argument += TextKind(kind_) ? '1' : '0';
  argument += path_;
  if (!(hold->document_mutex = CreateDocumentMutex(argument.c_str()))) return LastErrorResult();
  const DWORD taken = WaitForSingleObject(hold->document_mutex, INFINITE);
  if (taken != WAIT_OBJECT_0 && taken != WAIT_ABANDONED) return LastErrorResult();
  hold->document_mutex_owned = true;
  if (!(hold->shell = ProcessCreate(shell.c_str(), {shell, argument}))) return LastErrorResult();
  const HRESULT started = AwaitWriter(hold);
  if (started != S_OK) return started;
  // The writer made the block empty before it signalled; its first page
  // may stand there already, so the state is left as it is.
  if (!(hold->box_open = OpenMailBox(&hold->box, false, false))) return E_FAIL;
  return Pages(hold);
}

// Waits for the writer's event. A shell that fails before its job has
// reached the processor is answered at once with its own code; one that
// ended well may still have its job on the way.
HRESULT DocumentRun::AwaitWriter(DocumentHold* hold) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(int64_t{GetPrinterTimeout()} * kPollMs);
  bool shell_running = true;
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
    const DWORD ms = static_cast<DWORD>(std::max<int64_t>(left, 0));
    const HANDLE both[] = {hold->event, hold->shell};
    const DWORD woke = WaitForMultipleObjects(shell_running ? 2 : 1, both, FALSE, ms);
    if (woke == WAIT_OBJECT_0) return S_OK;
    if (woke != WAIT_OBJECT_0 + 1) return kZtPrintTimeout;
    DWORD code = 0;
    if (GetExitCodeProcess(hold->shell, &code) && code != 0 && code != STILL_ACTIVE) return static_cast<HRESULT>(code);
    shell_running = false;
  }
}

HRESULT DocumentRun::Pages(DocumentHold* hold) {
  MailBox* box = hold->box.box;
  const int32_t ticks = GetPrinterTimeout();
  int32_t idle = 0;
  for (;;) {
    const int32_t state = MailBoxGetState(box);
    if (state == MAILBOX_DOCUMENT_DONE) return S_OK;
    if (state == MAILBOX_EMPTY) {
      if (++idle > ticks) return kZtPrintTimeout;
      std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
      DWORD code = STILL_ACTIVE;
      // A shell that ended well may still have its job on the way.
      if (GetExitCodeProcess(hold->shell, &code) && code != STILL_ACTIVE && code != 0)
        return static_cast<HRESULT>(code);
      continue;
    }
    if (state != MAILBOX_PAGE_READY) return E_FAIL;
    const HRESULT taken = TakePage(box);
    if (taken != S_OK) return taken;
    idle = 0;
    MailBoxSetState(box, kind_ == kZtKindRaster ? MAILBOX_EMPTY : MAILBOX_DOCUMENT_DONE);
  }
}

HRESULT DocumentRun::TakePage(MailBox* box) {
  if (TextKind(kind_)) {
    const int32_t length = box->length;
    if (length < 0 || length > static_cast<int32_t>(kMailBoxPayloadBytes)) return E_FAIL;
    if (length == 0) return S_OK;
    const HRESULT sent = Upload(box->payload, length, kind_ == 2 ? 6 : 16);
    if (sent == S_OK) ++*counter_;
    return sent;
  }
  const Bitmap* page = CheckedPage(box);
  if (!page) return E_FAIL;
  // A white first page is what an application's empty start leaves.
  if (*counter_ == 0 && Blank(page)) return S_OK;
  CompBitmap* compressed = bm_CreateCompBitmapFromBitmap(page);
  if (!compressed) return E_OUTOFMEMORY;
  const HRESULT sent = Upload(compressed->data, compressed->length, kFormatRaster);
  bm_FreeCompBitmap(compressed);
  if (sent == S_OK) ++*counter_;
  return sent;
}

HRESULT DocumentRun::Upload(const uint8_t* bytes, int32_t length, int16_t format) {
  a_put_pageb_i record{};
  std::strncpy(record.user, user_, kUserChars);
  record.faxid = document_;
  record.page = static_cast<short>(*counter_ + 1);
  record.code = format;
  record.offset = 0;
  record.length = length;
  record.data.page_dat_len = static_cast<u_int>(length);
  record.data.page_dat_val = reinterpret_cast<char*>(const_cast<uint8_t*>(bytes));
  return SendPages(record, client_, block_size_) ? S_OK : E_FAIL;
}

void EndDocument(DocumentHold* hold, HRESULT result) {
  if (hold->event) CloseHandle(hold->event);
  if (hold->document_mutex) {
    // Lets the print shell end.
    if (hold->document_mutex_owned) ReleaseMutex(hold->document_mutex);
    CloseHandle(hold->document_mutex);
  }
  if (hold->shell) {
    DWORD code = STILL_ACTIVE;
    if (result != kZtPrintTimeout && GetExitCodeProcess(hold->shell, &code) && code == STILL_ACTIVE)
      WaitForSingleObject(hold->shell, kShellEndMs);
    TerminateProcess(hold->shell, 0);
    CloseHandle(hold->shell);
  }
  if (hold->box_open) {
    // The processor stops at its next command.
    MailBoxSetState(hold->box.box, MAILBOX_ABORTED);
    CloseMailBox(&hold->box);
  }
}

}  // namespace

extern "C" HRESULT ZTOpenPrinter(ZTPRINTER* printer) {
  if (!printer) return E_INVALIDARG;
  *printer = nullptr;
  auto* cell = static_cast<ZTPrinterCell*>(std::calloc(1, sizeof(ZTPrinterCell)));
  if (!cell) return E_OUTOFMEMORY;
  cell->mutex = CreatePrinterMutex();
  if (!cell->mutex) {
    const HRESULT result = LastErrorResult();
    std::free(cell);
    return result;
  }
  *printer = cell;
  return S_OK;
}

extern "C" HRESULT ZTPrintDocument(ZTPRINTER printer, const char* path, RpcClient* client, int32_t block_size,
                                   const char* user, int32_t document, int32_t* page_counter, int16_t kind,
                                   BOOL convert) {
  // A block size of 0 could never finish a page, and the record holds 10
  // characters of user name.
  if (!printer || !printer->mutex || !path || !client || block_size <= 0 || !user ||
      std::strlen(user) > kUserChars || !page_counter)
    return E_INVALIDARG;
  const DWORD taken = WaitForSingleObject(printer->mutex, INFINITE);
  if (taken != WAIT_OBJECT_0 && taken != WAIT_ABANDONED) return LastErrorResult();
  DocumentHold hold;
  DocumentRun run(path, client, block_size, user, document, page_counter, kind, convert);
  const HRESULT result = run.Run(&hold);
  EndDocument(&hold, result);
  ReleaseMutex(printer->mutex);
  return result;
}

extern "C" HRESULT ZTClosePrinter(ZTPRINTER* printer) {
  if (!printer || !*printer) return S_OK;
  if ((*printer)->mutex) CloseHandle((*printer)->mutex);
  std::free(*printer);
  *printer = nullptr;
  return S_OK;
}
