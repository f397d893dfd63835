/*
 * Turns a printed TIFF file into a document on the server, sends it and removes it from the desk.
 * UploadAndSend first obtains a document number, under which the pages are stored one by one and
 * the send order is placed. Deletion follows on every path once that number exists, whether the
 * document was sent, declined or failed. The steps show their own boxes on failure and report only
 * true or false upwards.
 */
#include "print/kovpr/upload_and_send.h"

#include <cstdint>

#include "common/bitmap/bitmap.h"
#include "common/bitmap/tiff_reader.h"
#include "common/stubs/document_stubs.h"
#include "common/xdr/fixed_fields.h"
#include "platform/base/message_box.h"
#include "print/kovpr/boxes.h"
#include "print/kovpr/send_query.h"

namespace kovpr {
namespace {

constexpr short kPageFormat = 0;
constexpr short kDeskPot = A_POT_DESK;
constexpr short kFaxNetType = 1;

enum class Upload { kStored, kFailed };

// Stores one page in one call.
bool PutPage(RpcClient* client, const std::string& user, int32_t document, short page, const Bitmap& bitmap) {
  CompBitmap* compressed = bm_CreateCompBitmapFromBitmap(&bitmap);
  if (!compressed) {
    Box("compresserror", "compress", MB_ICONERROR);
    return false;
  }
  a_put_pageb_i request{};
  ztxdr::SetFieldText(request.user, user);
  request.faxid = document;
  request.page = page;
  request.code = kPageFormat;
  request.offset = 0;
  request.length = compressed->length;
  request.data.page_dat_len = static_cast<u_int>(compressed->length);
  // The request only borrows the compressed data, so it may be freed only after the call below.
  request.data.page_dat_val = reinterpret_cast<char*>(compressed->data);
  const bool_t* stored = a_put_pageb_1(&request, client);
  bm_FreeCompBitmap(compressed);
  if (!stored) RpcTraceCallFailure(client, "a_put_pageb_1");
  // Null means the call itself failed, false that the server did not store the page; only the
  // first is traced, but both fail the document.
  if (!stored || !*stored) {
    Box("Error Putpageb", "", MB_ICONERROR);
    return false;
  }
  return true;
}

// Every page of the file, until the file has no next page. A page that
// cannot be read fails the document rather than shortening it.
bool PutPages(RpcClient* client, const std::string& user, int32_t document, const std::string& path) {
  for (short page = 1;; ++page) {
    // A copy, because the reader takes a pointer; the loop's own count stays untouched whatever it
    // writes there.
    int32_t number = page;
    Bitmap* bitmap = bm_CreateBitmapFromTiffEx(path.c_str(), &number, nullptr, nullptr, nullptr, nullptr, 0);
    if (!bitmap) {
      // For a file of three pages, reading page 4 ends the loop with success. A file without even
      // a first page is an error, hence the test for page > 1.
      if (page > 1 && bm_errno == kBmErrNoPage) return true;
      Box("Bmfromfile error", path, MB_ICONERROR);
      return false;
    }
    const bool stored = PutPage(client, user, document, page, *bitmap);
    bm_FreeBitmap(bitmap);
    if (!stored) return false;
  }
}

bool Send(RpcClient* client, const std::string& user, int32_t document, const std::string& comment,
          const std::string& fax_number) {
  a_send_new_i order{};
  order.version = 0;
  a_send_new_i_v0& send = order.u.v0;
  ztxdr::SetFieldText(send.user, user);
  send.faxid = document;
  send.job.faxid = document;
  ztxdr::SetFieldText(send.job.user, user);
  ztxdr::SetFieldText(send.job.comment, comment);
  ztxdr::SetFieldText(send.job.number, fax_number);
  send.job.net_type = kFaxNetType;
  // A null result is a failed call, a status other than 0 a refused order; both show the same box
  // and return false.
  const a_send_new_o* result = a_send_new_1(&order, client);
  if (!result) RpcTraceCallFailure(client, "a_send_new_1");
  // A refused order is no send either.
  if (result && result->u.v0.status == 0) return true;
  if (result) KOVPR_TRACE(TRACE_ERROR, "a_send_new_1 refused, status %d\n", result->u.v0.status);
  Box(Text("send_failed"), fax_number, MB_ICONERROR);
  return false;
}

bool DeleteFromDesk(RpcClient* client, const std::string& user, int32_t document) {
  a_del_dok_i request{};
  ztxdr::SetFieldText(request.user, user);
  request.pot = kDeskPot;
  request.faxid = document;
  request.flag = 1;
  const bool_t* deleted = a_del_dok_1(&request, client);
  if (!deleted) RpcTraceCallFailure(client, "a_del_dok_1");
  return deleted && *deleted;
}

}  // namespace

bool UploadAndSend(RpcClient* client, const std::string& user, const std::string& path, const std::string& comment,
                   const std::string& fax_number) {
  a_userid owner{};
  ztxdr::SetFieldText(owner, user);
  const int32_t* made = a_mk_dok_1(&owner, client);
  if (!made) RpcTraceCallFailure(client, "a_mk_dok_1");
  // Number 0 is no document.
  if (!made || *made == 0) {
    Box("a_mk_dok", "failed", 0);
    return false;
  }
  // Copied out of the stub's result before more calls are made through the client.
  const int32_t document = *made;
  // The substitute is only for the box's caption; Send gets the comment as it came, even when
  // empty.
  const std::string caption = comment.empty() ? "No Comment" : comment;
  // Evaluated left to right: a failed page skips the question, and No skips the send but still
  // counts as success. Only a failed upload or a failed send after Yes makes this false.
  const bool sent_or_kept =
      PutPages(client, user, document, path) &&
      (Box(SendQueryText(Text("send_query"), document, fax_number), caption, MB_YESNO) != IDYES ||
       Send(client, user, document, comment, fax_number));
  if (!sent_or_kept) {
    // Not sent: the half stored document goes too.
    if (!DeleteFromDesk(client, user, document)) KOVPR_TRACE(TRACE_ERROR, "document %d left on the desk\n", document);
    return false;
  }
  if (DeleteFromDesk(client, user, document)) return true;
  // The document was sent or declined by now, so false from here does not mean that no fax went
  // out.
  Box("a_del_dok", "failed", MB_ICONWARNING);
  return false;
}

}  // namespace kovpr
