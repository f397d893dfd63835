/*
 * Carries one spooler job to the server as one document. JobStart opens the printer, connects,
 * checks the user if the settings ask for it and makes the document; JobWrite appends the job's
 * bytes to it; JobEnd has it printed, then deletes it and releases everything. The PortRecord
 * carries the state between these calls, and its job_open flag decides whether JobEnd prints or
 * just cleans up. Failures in JobStart and JobWrite go through Fail, which runs JobEnd at once.
 */
#include "print/portmon/port_job.h"

#include <cstring>
#include <optional>
#include <vector>

#include "common/rpc/rpc_client.h"
#include "common/xdr/fixed_fields.h"
#include "platform/base/message_box.h"
#include "platform/com/ansi.h"
#include "print/portmon/port_trace.h"
#include "print/portmon/user_header.h"

namespace portmon {
namespace {

// Documents are made, written, printed and deleted under this fixed owner; the job's user appears
// only in the header.
constexpr const char* kOwner = ".winpr";
constexpr short kDeskPot = 2;
constexpr short kPostScriptFormat = 5;
constexpr short kTextFormat = 4;
constexpr short kLastPage = 0x7fff;
constexpr DWORD kNoFaxUserError = 21;
constexpr size_t kCheckedChars = 10;
constexpr BYTE kFilteredByte = 0x14;

// The job's user name from the spooler, in the code page, mapped as the
// settings say; nullopt with the last error.
std::optional<std::string> JobUserName(const PortRecord& port) {
  DWORD needed = 0;
  // This first call has no buffer and is expected to fail; it only asks for the size. A size of 0
  // means that it failed for another reason.
  GetJobW(port.printer, port.job_id, 1, nullptr, 0, &needed);
  if (needed == 0) {
    PORT_TRACE(kTraceError, "GetJob() failed, err = %lx\n", static_cast<unsigned long>(GetLastError()));
    return std::nullopt;
  }
  std::vector<BYTE> buffer(needed);
  if (!GetJobW(port.printer, port.job_id, 1, buffer.data(), needed, &needed)) {
    PORT_TRACE(kTraceError, "GetJob() failed, err = %lx\n", static_cast<unsigned long>(GetLastError()));
    return std::nullopt;
  }
  const auto* job = reinterpret_cast<const JOB_INFO_1W*>(buffer.data());
  const auto* user = reinterpret_cast<const char16_t*>(job->pUserName);
  return MapUserName(zt::com::WideToAnsi(user ? std::u16string_view(user) : std::u16string_view()),
                     port.settings.mapping);
}

// Shows the job's status text as an error of the job.
void SetJobStatus(const PortRecord& port, const std::string& text) {
  std::u16string wide = zt::com::AnsiToWide(text);
  JOB_INFO_1W info{};
  info.JobId = port.job_id;
  info.pStatus = reinterpret_cast<LPWSTR>(wide.data());
  info.Status = JOB_STATUS_ERROR;
  SetJobW(port.printer, port.job_id, 1, reinterpret_cast<LPBYTE>(&info), 0);
}

// A user who is no fax user keeps the job going: the status text, the
// printer's message box (its answer unused) and ERROR_NO_SUCH_USER.
bool CheckUser(PortRecord& port) {
  const std::optional<std::string> name = JobUserName(port);
  if (!name) return false;
  a_userid id{};
  // Only the first ten characters are looked up: "administrator" is asked for as "administra". The
  // messages keep the full name.
  ztxdr::SetFieldText(id, name->substr(0, kCheckedChars));
  const a_user_rec* user = a_get_user_1(&id, port.client);
  if (!user) {
    PORT_TRACE(kTraceError, "%s\n", RpcClntErrorText(port.client->rpc, "a_get_user_1").c_str());
    return false;
  }
  // An empty name in the record is the answer for an unknown user, unlike a null result, which is
  // a failed call and ends the job.
  if (user->UserName[0] == '\0') {
    const std::string text = "user " + *name + " is no fax user";
    SetJobStatus(port, text);
    SetLastError(ERROR_NO_SUCH_USER);
    std::u16string wide_text = zt::com::AnsiToWide(text);
    std::u16string caption = u"FAX/TELEX Port";
    PrinterMessageBoxW(port.printer, kNoFaxUserError, nullptr, reinterpret_cast<LPWSTR>(wide_text.data()),
                       reinterpret_cast<LPWSTR>(caption.data()), MB_SETFOREGROUND | MB_ICONERROR | MB_RETRYCANCEL);
  }
  return true;
}

bool Store(PortRecord& port, const char* bytes, size_t size) {
  a_put_pageb_i in{};
  ztxdr::SetFieldText(in.user, kOwner);
  in.faxid = port.document;
  in.page = 1;
  in.code = port.postscript ? kPostScriptFormat : kTextFormat;
  // Blocks follow each other on page 1: after a header of 20 bytes and a block of 1000, the next
  // offset is 1020. The position moves only once the server has confirmed the block.
  in.offset = port.position;
  in.length = static_cast<int32_t>(size);
  in.data.page_dat_len = static_cast<u_int>(size);
  in.data.page_dat_val = const_cast<char*>(bytes);
  const bool_t* stored = a_put_pageb_1(&in, port.client);
  if (!stored || !*stored) {
    PORT_TRACE(kTraceError, "%s\n", RpcClntErrorText(port.client->rpc, "a_put_pageb_1").c_str());
    // The call itself worked but the server refused the block, so an error is set here for Fail to
    // keep.
    if (stored) SetLastError(ERROR_CAN_NOT_COMPLETE);
    return false;
  }
  port.position += static_cast<int32_t>(size);
  return true;
}

// The header in front of the job's first bytes.
bool StoreHeader(PortRecord& port) {
  const std::optional<std::string> name = JobUserName(port);
  if (!name) {
    PORT_TRACE(kTraceError, "MyGetUserName() failed, err = %lx\n", static_cast<unsigned long>(GetLastError()));
    return false;
  }
  const std::optional<std::string> header = UserHeader(*name, port.postscript);
  if (!header) {
    // The text header has no escape for these characters: the job fails
    // rather than tell the server another name.
    SetJobStatus(port, "user " + *name + " cannot be named in a text job");
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return Store(port, header->data(), header->size());
}

// Cleans up a job that failed, keeping the failure's last error. The job is
// closed first, so that its partial document is deleted, never printed.
BOOL Fail(PortRecord& port) {
  // Read first, since the calls made by the cleanup can change the last error.
  const DWORD error = GetLastError();
  port.job_open = false;
  JobEnd(port);
  // A failure that left no error still reports one, so the spooler does not see a failed call with
  // code 0.
  SetLastError(error ? error : ERROR_CAN_NOT_COMPLETE);
  return FALSE;
}

}  // namespace

BOOL JobStart(PortRecord& port, const std::u16string& printer, DWORD job_id) {
  PORT_TRACE(kTraceDebug, "StartDocPort()\n");
  // Taken once per job, so a change in the dialog does not affect a job under way.
  port.settings = SettingsNow();
  if (!OpenPrinterW(reinterpret_cast<LPCWSTR>(printer.c_str()), &port.printer, nullptr)) {
    PORT_TRACE(kTraceError, "OpenPrinter() failed, err = %lx\n", static_cast<unsigned long>(GetLastError()));
    // Keeps JobEnd from closing a printer that was not opened.
    port.printer = nullptr;
    return Fail(port);
  }
  port.job_id = job_id;
  port.client = AlphaClientCreate(port.settings.host.c_str());
  if (!port.client) {
    PORT_TRACE(kTraceError, "%s\n", RpcCreateErrorText(port.settings.host.c_str()).c_str());
    SetLastError(ERROR_CAN_NOT_COMPLETE);
    return Fail(port);
  }
  if (port.settings.user_lock && !CheckUser(port)) {
    PORT_TRACE(kTraceError, "CheckUser() failed.\n");
    return Fail(port);
  }
  a_userid owner{};
  ztxdr::SetFieldText(owner, kOwner);
  const int32_t* document = a_mk_dok_1(&owner, port.client);
  if (!document || *document == 0) {
    PORT_TRACE(kTraceError, "%s\n", RpcClntErrorText(port.client->rpc, "a_mk_dok_1").c_str());
    SetLastError(ERROR_CAN_NOT_COMPLETE);
    return Fail(port);
  }
  // Copied, because the result lives in the client and goes with it.
  port.document = *document;
  port.position = 0;
  // Set last: a failure in any step above leaves JobEnd nothing to print.
  port.job_open = true;
  return TRUE;
}

BOOL JobWrite(PortRecord& port, const BYTE* buffer, DWORD size, DWORD* written) {
  PORT_TRACE(kTraceDebug, "WritePort()\n");
  if (written) *written = 0;
  if (!port.job_open) return FALSE;
  // Position 0 means nothing has been stored yet. Storing the header moves it on, so later writes
  // do not send the header again.
  if (port.settings.user_lock && port.position == 0 && !StoreHeader(port)) return Fail(port);
  std::vector<char> copy;
  copy.reserve(size);
  for (DWORD i = 0; i < size; ++i)
    if (buffer[i] != kFilteredByte) copy.push_back(static_cast<char>(buffer[i]));
  if (!Store(port, copy.data(), copy.size())) return Fail(port);
  // Reports the spooler's count, not the filtered one: of 1000 bytes with 3 dropped, 997 are
  // stored and 1000 reported. A smaller number would look like a partial write.
  if (written) *written = size;
  return TRUE;
}

// Can be called again after Fail has already run it: printer, document and client are cleared by
// then, so the second call does nothing and returns TRUE.
BOOL JobEnd(PortRecord& port) {
  PORT_TRACE(kTraceDebug, "EndDocPort()\n");
  BOOL result = TRUE;
  if (port.printer) {
    if (port.job_open) {
      a_print_dok_i print{};
      ztxdr::SetFieldText(print.user, kOwner);
      print.pot = kDeskPot;
      print.faxid = port.document;
      print.first_page = 1;
      print.last_page = kLastPage;
      ztxdr::SetFieldText(print.printer, port.postscript ? ".zentrapsp" : ".zentrapr");
      print.copies = 1;
      const bool_t* printed = a_print_dok_1(&print, port.client);
      if (printed && *printed) {
        // Tells the spooler that the job has been sent; left out when the server did not accept
        // the print request.
        SetJobW(port.printer, port.job_id, 0, nullptr, JOB_CONTROL_SENT_TO_PRINTER);
      } else {
        PORT_TRACE(kTraceError, "%s\n", RpcClntErrorText(port.client->rpc, "a_print_dok_1").c_str());
        SetLastError(ERROR_CAN_NOT_COMPLETE);
        result = FALSE;
      }
    }
    ClosePrinter(port.printer);
    port.printer = nullptr;
  }
  // Deletes the document whether or not it was printed. This has to come before the client is
  // destroyed, as the request travels over it.
  if (port.document) {
    a_del_dok_i del{};
    ztxdr::SetFieldText(del.user, kOwner);
    del.pot = kDeskPot;
    del.faxid = port.document;
    del.flag = TRUE;
    a_del_dok_1(&del, port.client);
    port.document = 0;
  }
  AlphaClientDestroy(port.client);
  port.client = nullptr;
  port.job_open = false;
  return result;
}

}  // namespace portmon
