/*
 * Wraps the server calls that build, fill, copy and delete documents and keep per-user values.
 * Each request is filled with the session's or the given user's name and sent through the
 * session's RPC client. The answer is then sorted into three cases: none (the call failed), a
 * refusal, or success. PutBitmapPage compresses its image and hands the bytes to PutBlock, which
 * does the upload.
 */
#include "mapi/convert/server_documents.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "common/bitmap/tiff_lock.h"
#include "common/stubs/alpha_stubs.h"
#include "common/stubs/document_stubs.h"
#include "common/trace/trace.h"
#include "mapi/providers/document_converters.h"
#include "mapi/providers/page_blocks.h"
#include "mapi/providers/session.h"
#include "platform/mapi/mapi_errors.h"

namespace {

// N is taken from the array, so this works only on real arrays, not on pointers. A text that is
// too long is cut without notice: a field of 81 bytes takes 80 characters. strncpy does not end a
// cut text, hence the last line.
template <size_t N>
void CopyField(char (&field)[N], const char* text) {
  std::strncpy(field, text, N - 1);
  field[N - 1] = '\0';
}

HRESULT CallFailed(CSession* pSession, const char* procedure) {
  TracePrintf(__FILE__, __LINE__, 0, "%s\n", RpcClntErrorText(pSession->m_pClient, procedure).c_str());
  return MAPI_E_NETWORK_ERROR;
}

HRESULT Refused(const char* procedure) {
  TracePrintf(__FILE__, __LINE__, 0, "%s refused\n", procedure);
  return MAPI_E_CALL_FAILED;
}

}  // namespace

HRESULT MakeDeskDocument(CSession* pSession, LONG* lFaxId) {
  *lFaxId = -1;
  a_userid user{};
  CopyField(user, pSession->m_szUser);
  const int32_t* made = a_mk_dok_1(&user, pSession->m_pClient);
  if (made == nullptr) return CallFailed(pSession, "a_mk_dok_1");
  // A valid document number is above 0. On refusal *lFaxId is still the -1 set at the start, which
  // DeleteDeskDocument ignores, so a caller can clean up without checking.
  if (*made <= 0) return Refused("a_mk_dok_1");
  *lFaxId = *made;
  TracePrintf(__FILE__, __LINE__, 2, "new document %ld\n", static_cast<long>(*lFaxId));
  return S_OK;
}

void DeleteDeskDocument(CSession* pSession, LONG lFaxId) {
  if (lFaxId < 0) return;
  a_del_dok_i request{};
  CopyField(request.user, pSession->m_szUser);
  request.pot = kPotDesk;
  request.faxid = lFaxId;
  request.flag = 1;
  const bool_t* deleted = a_del_dok_1(&request, pSession->m_pClient);
  if (deleted == nullptr)
    TracePrintf(__FILE__, __LINE__, 1, "%s\n", RpcClntErrorText(pSession->m_pClient, "a_del_dok_1").c_str());
  else if (!*deleted)
    TracePrintf(__FILE__, __LINE__, 1, "can't del dok!\n");
}

HRESULT PutBlock(CSession* pSession, LONG lFaxId, short sPage, short sType, const void* pData, size_t cb) {
  // lLength is a signed 32-bit value; a larger size would not survive the cast below.
  if (cb > static_cast<size_t>(INT32_MAX)) return MAPI_E_TOO_BIG;
  PageBlockRef ref = MakePageBlockRef(pSession, lFaxId, kPotDesk, sPage, sType);
  ref.lLength = static_cast<LONG>(cb);
  ref.pData = static_cast<const unsigned char*>(pData);
  const LONG* answer = PutPageBlocks(&ref, pSession->m_pClient, pSession);
  if (answer == nullptr) return CallFailed(pSession, "a_put_pageb_1");
  return *answer ? S_OK : Refused("a_put_pageb_1");
}

HRESULT PutBitmapPage(CSession* pSession, LONG lFaxId, short sPage, const Bitmap* bitmap) {
  CompBitmap* compressed = nullptr;
  {
    // The lock covers the compression only and is given up before the upload, so other threads
    // need not wait for the network. It is recursive, so a thread that already holds it may call
    // this.
    std::lock_guard<std::recursive_mutex> hold(TiffLock());
    compressed = bm_CreateCompBitmapFromBitmap(bitmap);
  }
  if (compressed == nullptr) {
    TracePrintf(__FILE__, __LINE__, 0, "can't create compressed bitmap!\n");
    return E_OUTOFMEMORY;
  }
  const HRESULT hr = PutBlock(pSession, lFaxId, sPage, kPageFax, compressed->data, compressed->length);
  // Freed only after PutBlock has returned, since the request points into this data, and on
  // failure as well.
  bm_FreeCompBitmap(compressed);
  return hr;
}

HRESULT CopyDeskPage(CSession* pSession, LONG lFromId, short sPage, LONG lToId, short sToPage) {
  a_cp_page_i request{};
  CopyField(request.user, pSession->m_szUser);
  // The request has a single pot field, and both document numbers go with it.
  request.pot = kPotDesk;
  request.faxid = lFromId;
  request.page = sPage;
  request.to_faxid = lToId;
  request.to_page = sToPage;
  const bool_t* copied = a_cp_page_1(&request, pSession->m_pClient);
  if (copied == nullptr) return CallFailed(pSession, "a_cp_page_1");
  return *copied ? S_OK : Refused("a_cp_page_1");
}

HRESULT GetUserValue(CSession* pSession, const char* szUser, const char* szName, std::string* value) {
  // Cleared first, so a failed call leaves an empty value and not an old one.
  value->clear();
  a_get_usrconf_i request{};
  CopyField(request.user, szUser);
  CopyField(request.name, szName);
  const a_str81* got = a_get_usrconf_1(&request, pSession->m_pClient);
  if (got == nullptr) return CallFailed(pSession, "a_get_usrconf_1");
  // The length is bounded by the field, so an answer that fills it without a closing null is not
  // read past its end.
  value->assign(*got, strnlen(*got, sizeof *got));
  return S_OK;
}

HRESULT PutUserValue(CSession* pSession, const char* szUser, const char* szName, const std::string& value) {
  a_put_usrconf_i request{};
  CopyField(request.user, szUser);
  CopyField(request.name, szName);
  // A value longer than the request's field is stored cut, with no error.
  CopyField(request.value, value.c_str());
  const bool_t* stored = a_put_usrconf_1(&request, pSession->m_pClient);
  if (stored == nullptr) return CallFailed(pSession, "a_put_usrconf_1");
  return *stored ? S_OK : Refused("a_put_usrconf_1");
}

LONG DocumentOfValue(const std::string& value) {
  char* end = nullptr;
  const long number = std::strtol(value.c_str(), &end, 10);
  // An end that has not moved means no digits were found. Blanks may follow the number but nothing
  // else: "12 " gives 12, while "12a", "-3" and "" give 0.
  if (end == value.c_str() || number <= 0 || number > INT32_MAX) return 0;
  while (*end == ' ') ++end;
  return *end == '\0' ? static_cast<LONG>(number) : 0;
}
