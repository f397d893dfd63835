/*
 * Implements the Simple MAPI logon, logoff and send calls on top of Extended MAPI sessions. A
 * logon stores its session in a map under a small number, and the other calls look the session up
 * by that handle; a mutex guards the map and the counter. Sending resolves the recipients from
 * text without an address book, optionally lets the user edit them, then builds the message, its
 * attachments and its recipient list before submitting it. Extended MAPI results are reduced to
 * Simple MAPI codes on the way out.
 */
#include "platform/mapi/simple/simple_mapi.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/mapi/profile_store.h"
#include "platform/mapi/property_bag.h"
#include "platform/mapi/session.h"
#include "platform/ui/responder.h"

namespace zt::mapi {
namespace {

std::mutex g_lock;
// Each entry owns the session reference that MAPILogonEx returned; MAPILogoff removes the entry
// and releases it.
std::map<LHANDLE, LPMAPISESSION> g_sessions;
// Numbering starts at 1 because MAPISendMail takes handle 0 to mean that there is no session yet.
LHANDLE g_next = 1;

struct Recipient {
  std::string name, type, address;
  ULONG recipClass = MAPI_TO;
};

std::string Trim(const std::string& text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  // In " a b " the first kept position is 1 and the last is 3, giving a length of 3; blanks inside
  // stay.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// "TYPE:ADDRESS" into its parts; false without both.
bool SplitAddress(const std::string& text, Recipient* r) {
  // The first colon separates, so "X:a:b" has type X and address "a:b". A part consisting of
  // blanks passes the position test but is empty after trimming and refused at the end.
  size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
  r->type = Trim(text.substr(0, colon));
  r->address = Trim(text.substr(colon + 1));
  return !r->type.empty() && !r->address.empty();
}

// Needs lpRecips to be valid when nRecipCount is not zero, which MAPISendMail checks beforehand.
// The first bad entry ends the call, with earlier ones already in out.
ULONG RecipientsOf(const MapiMessage& m, std::vector<Recipient>* out) {
  for (ULONG i = 0; i < m.nRecipCount; ++i) {
    const MapiRecipDesc& d = m.lpRecips[i];
    Recipient r;
    // MAPI_ORIG, which is 0, lies below the range and is refused.
    if (d.ulRecipClass < MAPI_TO || d.ulRecipClass > MAPI_BCC) return MAPI_E_BAD_RECIPTYPE;
    r.recipClass = d.ulRecipClass;
    // Without an address the name takes its place, and must then have the "TYPE:ADDRESS" form
    // itself; a plain name fails as unknown.
    const char* address = d.lpszAddress && *d.lpszAddress ? d.lpszAddress : d.lpszName;
    if (address == nullptr || !SplitAddress(address, &r)) return MAPI_E_UNKNOWN_RECIPIENT;
    r.name = d.lpszName && *d.lpszName ? d.lpszName : r.address;
    out->push_back(r);
  }
  return SUCCESS_SUCCESS;
}

// The compose box: the person edits the recipients ("TYPE:ADDRESS; ...").
ULONG Compose(std::vector<Recipient>* recipients) {
  std::string shown;
  for (const Recipient& r : *recipients) shown += (shown.empty() ? "" : "; ") + r.type + ":" + r.address;
  std::string answer = zt::ui::InputBox(kComposePrompt, kComposeTitle, shown);
  // A blank answer counts as the user giving up, even if the box was confirmed.
  if (Trim(answer).empty()) return MAPI_USER_ABORT;
  std::vector<Recipient> picked;
  size_t start = 0;
  // The bound includes size() for an answer ending in a semicolon: in "X:1;" start becomes 4, the
  // last part is empty and skipped, and the missing separator ends the loop. An answer of ";" thus
  // succeeds with no recipients, which Send refuses.
  while (start <= answer.size()) {
    size_t end = answer.find(';', start);
    std::string part = Trim(answer.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (!part.empty()) {
      Recipient r;
      // One malformed part rejects the whole answer; the caller's list is still unchanged, as it
      // is replaced only after the loop.
      if (!SplitAddress(part, &r)) return MAPI_E_UNKNOWN_RECIPIENT;
      r.name = r.address;
      // The box shows neither names nor classes. A recipient whose type and address are unchanged
      // gets both back, so a Cc stays a Cc; a new or altered one becomes MAPI_TO.
      for (const Recipient& given : *recipients)
        if (given.type == r.type && given.address == r.address) r = given;
      picked.push_back(r);
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  recipients->swap(picked);
  return SUCCESS_SUCCESS;
}

// The value points at text, which must outlive it.
SPropValue Text(ULONG tag, const char* text) {
  SPropValue v{};
  v.ulPropTag = tag;
  v.Value.lpszA = const_cast<LPSTR>(text);
  return v;
}

ULONG AddAttachment(LPMESSAGE message, const MapiFileDesc& file) {
  if (file.lpszPathName == nullptr) return MAPI_E_ATTACHMENT_NOT_FOUND;
  std::error_code ec;
  // The overload with an error code reports a missing or unreachable path as false instead of
  // throwing. Directories are refused as well.
  if (!std::filesystem::is_regular_file(file.lpszPathName, ec)) return MAPI_E_ATTACHMENT_NOT_FOUND;
  std::ifstream in(file.lpszPathName, std::ios::binary);
  if (!in) return MAPI_E_ATTACHMENT_OPEN_FAILURE;
  std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The size has to fit the 32-bit cb of the binary property below.
  if (in.bad() || bytes.size() > 0xFFFFFFFFu) return MAPI_E_ATTACHMENT_OPEN_FAILURE;
  std::string name = file.lpszFileName && *file.lpszFileName
                         ? file.lpszFileName
                         : std::filesystem::path(file.lpszPathName).filename().string();
  ULONG number = 0;
  LPATTACH attach = nullptr;
  if (FAILED(message->CreateAttach(nullptr, 0, &number, &attach))) return MAPI_E_FAILURE;
  // The empty slots 0, 1 and 4 are filled below. The name and the bytes are only pointed at, so
  // both must live until SetProps returns.
  SPropValue props[5] = {{}, {}, Text(PR_ATTACH_FILENAME, name.c_str()),
                         Text(PR_ATTACH_LONG_FILENAME, name.c_str()), {}};
  props[0].ulPropTag = PR_ATTACH_METHOD;
  props[0].Value.l = ATTACH_BY_VALUE;
  props[1].ulPropTag = PR_ATTACH_DATA_BIN;
  props[1].Value.bin.cb = static_cast<ULONG>(bytes.size());
  props[1].Value.bin.lpb = bytes.data();
  props[4].ulPropTag = PR_RENDERING_POSITION;
  props[4].Value.ul = file.nPosition;
  HRESULT hr = attach->SetProps(5, props, nullptr);
  // Without this call the attachment would not become part of the message when it is released.
  if (SUCCEEDED(hr)) hr = attach->SaveChanges(0);
  attach->Release();
  return SUCCEEDED(hr) ? SUCCESS_SUCCESS : MAPI_E_FAILURE;
}

ULONG Send(LPMAPISESSION session, const MapiMessage& m, FLAGS flags) {
  std::vector<Recipient> recipients;
  // Recipients and the file pointer are checked before a message is created, so these failures
  // leave nothing to release.
  if (ULONG r = RecipientsOf(m, &recipients); r != SUCCESS_SUCCESS) return r;
  if (flags & MAPI_DIALOG) {
    if (ULONG r = Compose(&recipients); r != SUCCESS_SUCCESS) return r;
  }
  if (recipients.empty()) return MAPI_E_INVALID_RECIPS;
  // The body runs only with a count above zero, so a null lpFiles without files is accepted.
  for (ULONG i = 0; i < m.nFileCount; ++i)
    if (m.lpFiles == nullptr) return MAPI_E_INVALID_MESSAGE;
  LPMESSAGE message = nullptr;
  if (FAILED(CreateOutgoingMessage(session, &message))) return MAPI_E_FAILURE;
  std::vector<SPropValue> props = {
      Text(PR_MESSAGE_CLASS, m.lpszMessageType && *m.lpszMessageType ? m.lpszMessageType : "IPM.Note")};
  if (m.lpszSubject) props.push_back(Text(PR_SUBJECT, m.lpszSubject));
  if (m.lpszNoteText) props.push_back(Text(PR_BODY, m.lpszNoteText));
  ULONG result = SUCCEEDED(message->SetProps(static_cast<ULONG>(props.size()), props.data(), nullptr))
                     ? SUCCESS_SUCCESS
                     : MAPI_E_FAILURE;
  for (ULONG i = 0; result == SUCCESS_SUCCESS && i < m.nFileCount; ++i)
    result = AddAttachment(message, m.lpFiles[i]);
  if (result == SUCCESS_SUCCESS) {
    void* block = nullptr;
    // There is room for every recipient here, but each entry's values get a buffer of their own,
    // as FreePadrlist frees them one by one.
    if (FAILED(MAPIAllocateBuffer(static_cast<ULONG>(CbNewADRLIST(static_cast<ULONG>(recipients.size()))), &block))) {
      message->Release();
      return MAPI_E_INSUFFICIENT_MEMORY;
    }
    auto* list = static_cast<LPADRLIST>(block);
    list->cEntries = 0;
    for (const Recipient& r : recipients) {
      ULONG cb = 0;
      LPENTRYID id = nullptr;
      // A one-off entry identifier carries name, type and address itself, so the recipient needs
      // no address book entry.
      if (FAILED(CreateOneOffEntryId(r.name.c_str(), r.type.c_str(), r.address.c_str(), 0, &cb, &id))) {
        result = MAPI_E_UNKNOWN_RECIPIENT;
        break;
      }
      SPropValue row[5] = {Text(PR_DISPLAY_NAME, r.name.c_str()), Text(PR_ADDRTYPE, r.type.c_str()),
                           Text(PR_EMAIL_ADDRESS, r.address.c_str()), {}, {}};
      row[3].ulPropTag = PR_RECIPIENT_TYPE;
      row[3].Value.l = static_cast<LONG>(r.recipClass);
      row[4].ulPropTag = PR_ENTRYID;
      row[4].Value.bin.cb = cb;
      row[4].Value.bin.lpb = reinterpret_cast<LPBYTE>(id);
      ADRENTRY& e = list->aEntries[list->cEntries];
      e.ulReserved1 = 0;
      e.cValues = 5;
      // The copy includes the strings and the identifier, so id can be freed right after it,
      // whether the copy worked or not.
      HRESULT hr = ScDupPropset(5, row, MAPIAllocateBuffer, &e.rgPropVals);
      MAPIFreeBuffer(id);
      if (FAILED(hr)) {
        result = MAPI_E_INSUFFICIENT_MEMORY;
        break;
      }
      // An entry is counted only once its values exist. If the third of five fails, cEntries is 2
      // and FreePadrlist touches just the two finished ones.
      ++list->cEntries;
    }
    if (result == SUCCESS_SUCCESS && FAILED(message->ModifyRecipients(MODRECIP_ADD, list)))
      result = MAPI_E_FAILURE;
    FreePadrlist(list);
  }
  if (result == SUCCESS_SUCCESS && FAILED(message->SubmitMessage(0))) result = MAPI_E_FAILURE;
  message->Release();
  return result;
}

}  // namespace

// The pointer is lent without a reference of its own and is good only until MAPILogoff is called
// for the handle; an unknown handle gives null.
LPMAPISESSION SimpleSession(LHANDLE handle) {
  std::lock_guard<std::mutex> hold(g_lock);
  auto found = g_sessions.find(handle);
  return found == g_sessions.end() ? nullptr : found->second;
}

}  // namespace zt::mapi

ULONG MAPILogon(std::uintptr_t ulUIParam, LPSTR lpszProfileName, LPSTR lpszPassword, FLAGS flFlags,
                ULONG, LPLHANDLE lplhSession) {
  if (lplhSession == nullptr) return MAPI_E_FAILURE;
  *lplhSession = 0;
  std::string profile = lpszProfileName && *lpszProfileName ? lpszProfileName
                                                            : zt::mapi::DefaultProfileName();
  if (profile.empty()) {
    // Without a profile name the user is asked only if the caller allows dialogs; otherwise the
    // logon fails.
    if (!(flFlags & MAPI_LOGON_UI)) return MAPI_E_LOGIN_FAILURE;
    profile = zt::ui::InputBox(zt::mapi::kProfilePrompt, zt::mapi::kProfileTitle, "");
    if (profile.empty()) return MAPI_USER_ABORT;
  }
  // Each successful call needs its MAPIUninitialize: a failed logon makes it below, a successful
  // one leaves it to MAPILogoff.
  if (FAILED(MAPIInitialize(nullptr))) return MAPI_E_FAILURE;
  LPMAPISESSION session = nullptr;
  HRESULT hr = MAPILogonEx(static_cast<ULONG>(ulUIParam), profile.data(), lpszPassword,
                           flFlags & MAPI_LOGON_UI, &session);
  if (FAILED(hr)) {
    MAPIUninitialize();
    return hr == MAPI_E_USER_CANCEL ? MAPI_USER_ABORT : MAPI_E_LOGIN_FAILURE;
  }
  // The lock is taken only after the logon, so a logon that waits for the user does not block
  // calls on other sessions.
  std::lock_guard<std::mutex> hold(zt::mapi::g_lock);
  *lplhSession = zt::mapi::g_next++;
  zt::mapi::g_sessions[*lplhSession] = session;
  return SUCCESS_SUCCESS;
}

ULONG MAPILogoff(LHANDLE lhSession, std::uintptr_t ulUIParam, FLAGS, ULONG) {
  LPMAPISESSION session = nullptr;
  {
    std::lock_guard<std::mutex> hold(zt::mapi::g_lock);
    auto found = zt::mapi::g_sessions.find(lhSession);
    if (found == zt::mapi::g_sessions.end()) return MAPI_E_INVALID_SESSION;
    session = found->second;
    // Removing the entry under the lock means that of two logoffs with the same handle one gets
    // the session and the other MAPI_E_INVALID_SESSION, so it is released once.
    zt::mapi::g_sessions.erase(found);
  }
  // The order matters: the session is ended and released while MAPI is still initialized.
  session->Logoff(static_cast<ULONG>(ulUIParam), 0, 0);
  session->Release();
  MAPIUninitialize();
  return SUCCESS_SUCCESS;
}

ULONG MAPISendMail(LHANDLE lhSession, std::uintptr_t ulUIParam, lpMapiMessage lpMessage,
                   FLAGS flFlags, ULONG) {
  if (lpMessage == nullptr) return MAPI_E_FAILURE;
  if (lpMessage->nRecipCount && lpMessage->lpRecips == nullptr) return MAPI_E_INVALID_RECIPS;
  LHANDLE handle = lhSession;
  // A caller without a session gets one for this message alone.
  if (handle == 0) {
    if (ULONG r = MAPILogon(ulUIParam, nullptr, nullptr, flFlags & MAPI_LOGON_UI, 0, &handle);
        r != SUCCESS_SUCCESS)
      return r;
  }
  LPMAPISESSION session = zt::mapi::SimpleSession(handle);
  ULONG result = session ? zt::mapi::Send(session, *lpMessage, flFlags) : MAPI_E_INVALID_SESSION;
  // Only the session opened here is closed, also after a failed send, and the caller gets the
  // result of the send, not of the logoff.
  if (lhSession == 0) MAPILogoff(handle, ulUIParam, 0, 0);
  return result;
}
