/*
 * Stores a message as the user's cover or as one of the backgrounds. Both entry points render the
 * message into a new desk document, record its number, and only then delete the document recorded
 * before, so a failure leaves the old one in use. A cover number is kept in a user value, a
 * background number in the user record that the session shares. Each entry point deletes its new
 * document when the number cannot be recorded.
 */
#include "mapi/convert/covers.h"

#include <cctype>
#include <cstring>
#include <strings.h>

#include "common/stubs/alpha_stubs.h"
#include "common/trace/trace.h"
#include "mapi/convert/fax_rendering.h"
#include "mapi/convert/server_documents.h"
#include "mapi/providers/session.h"
#include "platform/mapi/mapi_errors.h"

namespace {

constexpr char kCoverValue[] = "MAPICOVER";
constexpr char kBackgroundPrefix[] = "background";
// The terminating zero that sizeof counts stands in for the digit: 10 letters and 1 digit make 11.
constexpr size_t kBackgroundAddressLength = sizeof kBackgroundPrefix;  // the prefix and one digit

// A session without a shared block counts as an ordinary user.
bool IsAdministrator(CSession* pSession) { return pSession->m_pShared && pSession->m_pShared->fIsLogo == 1; }

// Hands the collected problems to the caller, if it asked for them, and passes hr through. The
// exits behind the parameter checks go through here, on success too.
HRESULT Finish(HRESULT hr, const ProblemList& problems, ConversionProblems** lppProblem) {
  if (lppProblem) *lppProblem = problems.Publish();
  return hr;
}

// Makes the rendered document the one the user's value names; the one it
// names before is deleted once the value holds the new one.
HRESULT ReplaceCover(CSession* pSession, LONG lNew, ProblemList* problems) {
  std::string value;
  HRESULT hr = GetUserValue(pSession, pSession->m_szUser, kCoverValue, &value);
  // The old value is read before it is overwritten, since it is the only record here of which
  // document to delete.
  if (SUCCEEDED(hr)) hr = PutUserValue(pSession, pSession->m_szUser, kCoverValue, std::to_string(lNew));
  if (FAILED(hr)) {
    problems->Add(kCoverValue, kProblemServer, hr, "the cover could not be recorded");
    return hr;
  }
  const LONG old = DocumentOfValue(value);
  // The same number is not deleted, as the value now names it. The result of the delete is not
  // looked at: the new cover is already recorded, so the call still succeeds.
  if (old != lNew) DeleteDeskDocument(pSession, old > 0 ? old : -1);
  return S_OK;
}

// Background[index] of the user's record set to lNew through the shared
// copy, under the session lock; *plOld is what it held.
HRESULT ReplaceBackground(CSession* pSession, int index, LONG lNew, LONG* plOld, ProblemList* problems) {
  // index is not checked here; StoreAsBackground passes 0 to 9, taken from a single digit.
  if (pSession->m_pShared == nullptr || !pSession->Lock()) {
    problems->Add("user record", kProblemServer, MAPI_E_CALL_FAILED, "the session's record could not be locked");
    return MAPI_E_CALL_FAILED;
  }
  // The change is made in a local copy and sent from there, so the shared record keeps the old
  // number if the server does not accept the new one.
  a_user_rec record = pSession->m_pShared->aUser;
  *plOld = record.Background[index];
  record.Background[index] = lNew;
  HRESULT hr = S_OK;
  const bool_t* stored = a_put_user_1(&record, pSession->m_pClient);
  // A null result means the call itself failed, a false one that the server answered and refused;
  // the caller gets a different error for each.
  if (stored == nullptr) {
    TracePrintf(__FILE__, __LINE__, 0, "%s\n", RpcClntErrorText(pSession->m_pClient, "a_put_user_1").c_str());
    hr = MAPI_E_NETWORK_ERROR;
  } else if (!*stored) {
    TracePrintf(__FILE__, __LINE__, 0, "a_put_user_1 refused\n");
    hr = MAPI_E_CALL_FAILED;
  } else {
    pSession->m_pShared->aUser.Background[index] = lNew;
  }
  // Every path after a successful Lock comes through here, so a new early return above would leave
  // the session locked.
  pSession->Unlock();
  if (FAILED(hr)) problems->Add("user record", kProblemServer, hr, "the background could not be recorded");
  return hr;
}

}  // namespace

BOOL IsCoverRecipient(const char* szAddress) {
  if (szAddress == nullptr) return FALSE;
  for (const char* kind : {"PERSONALCOVER", "COMPANYCOVER", "COVER"})
    if (strcasecmp(szAddress, kind) == 0) return TRUE;
  return FALSE;
}

// The three kinds differ only in the check for the company cover. After it, all of them render the
// message and record it under the session's own user.
HRESULT StoreAsCover(LPMESSAGE lpMessage, const char* szKind, LPMAPISUP lpSupport, CSession* pSession,
                     ConversionProblems** lppProblem) {
  HRESULT hr = S_OK;
  TRACE_FUNC("StoreAsCover", &hr);
  if (lppProblem) *lppProblem = nullptr;
  if (lpMessage == nullptr || pSession == nullptr || !IsCoverRecipient(szKind)) {
    TracePrintf(__FILE__, __LINE__, 0, "StoreAsCover:bad parameter!\n");
    return hr = E_INVALIDARG;
  }
  ProblemList problems;
  // The company cover is the administrator's own cover: only the
  // installation's logo user may store it.
  if (strcasecmp(szKind, "COMPANYCOVER") == 0 && !IsAdministrator(pSession)) {
    problems.Add(szKind, kProblemAccessDenied, E_ACCESSDENIED, "only the administrator may store the company cover");
    return hr = Finish(E_ACCESSDENIED, problems, lppProblem);
  }
  LONG document = -2, pages = 0;
  // ReplaceCover runs only after a successful rendering, and the delete only when ReplaceCover
  // fails. A failed RenderFaxDocument has already deleted its own document.
  if (SUCCEEDED(hr = RenderFaxDocument(lpMessage, lpSupport, pSession, TRUE, &problems, &document, &pages)) &&
      FAILED(hr = ReplaceCover(pSession, document, &problems)))
    DeleteDeskDocument(pSession, document);
  return hr = Finish(hr, problems, lppProblem);
}

HRESULT StoreAsBackground(LPMESSAGE lpMessage, const char* szAddress, LPMAPISUP lpSupport, CSession* pSession,
                          ConversionProblems** lppProblem) {
  HRESULT hr = S_OK;
  TRACE_FUNC("StoreAsBackground", &hr);
  if (lppProblem) *lppProblem = nullptr;
  // The tests run in order: the length is known to be 11 before the last character is read.
  // "Background7" passes; "background" and "background12" do not.
  if (lpMessage == nullptr || pSession == nullptr || szAddress == nullptr ||
      std::strlen(szAddress) != kBackgroundAddressLength ||
      strncasecmp(szAddress, kBackgroundPrefix, kBackgroundAddressLength - 1) != 0 ||
      !std::isdigit(static_cast<unsigned char>(szAddress[kBackgroundAddressLength - 1]))) {
    TracePrintf(__FILE__, __LINE__, 0, "StoreAsBackground:bad parameter!\n");
    return hr = E_INVALIDARG;
  }
  // The digit's distance from '0' is the index: '7' gives 7.
  const int index = szAddress[kBackgroundAddressLength - 1] - '0';
  ProblemList problems;
  LONG document = -2, pages = 0, old = 0;
  if (SUCCEEDED(hr = RenderFaxDocument(lpMessage, lpSupport, pSession, FALSE, &problems, &document, &pages))) {
    // One document goes in either case: the new one if it could not be recorded, else the one it
    // replaced. An old number of 0 or less names no document to delete.
    if (FAILED(hr = ReplaceBackground(pSession, index, document, &old, &problems)))
      DeleteDeskDocument(pSession, document);
    else if (old > 0 && old != document)
      DeleteDeskDocument(pSession, old);
  }
  return hr = Finish(hr, problems, lppProblem);
}
