// The send options' registration with MAPI and the callback that opens
// them for a recipient.
#include <cstring>
#include <iterator>
#include <new>

#include "common/trace/trace.h"
#include "mapi/providers/profile_config.h"
#include "mapi/providers/prop_values.h"
#include "mapi/providers/record_text.h"
#include "mapi/providers/send_options.h"
#include "mapi/providers/trace_aids.h"
#include "mapi/providers/transport.h"

namespace {

// MAPI keeps pointers into the registration: it lives with the library.
// Each RegisterOptions refills it.
struct OptionRegistration {
  // The OPTIONDATA entries point at these members, so the structure must neither move nor go away
  // while MAPI holds the registration.
  char szLibrary[16] = {};
  char aszTypes[kTransportAddressTypes][8] = {{"ZENTRA"}, {"FAX"}, {"TELEX"}, {"VOICE"}, {"SMS"}};
  char szNoName[1] = {};
  SPropValue defaults[5] = {};
  TransportOptionData data = {};
  OPTIONDATA entries[kTransportAddressTypes] = {};
};
OptionRegistration g_registration;


// The block's fields, each read within its width.
struct OptionBlock {
  std::string server;
  std::string user;
  LONG lTransport = 0;
};
// Accepts only a block of exactly the structure's size. The copy into a local structure avoids
// relying on the alignment of the caller's bytes, and the password field is left unread.
bool ReadBlock(ULONG cb, const BYTE* bytes, OptionBlock* out) {
  if (bytes == nullptr || cb != sizeof(TransportOptionData)) return false;
  TransportOptionData data;
  std::memcpy(&data, bytes, sizeof data);
  out->server = FieldText(data.szServer);
  out->user = FieldText(data.szUser);
  // Puts the number together from its lowest byte up: 1, 0, 0, 0 gives 1. The top byte is widened
  // to ULONG first, so that its shift cannot run into the sign of an int.
  out->lTransport = static_cast<LONG>(data.abTransport[0] | data.abTransport[1] << 8 | data.abTransport[2] << 16 |
                                      static_cast<ULONG>(data.abTransport[3]) << 24);
  return true;
}

// The service's password, a secure value of its profile section; empty
// when the section holds none.
HRESULT ProfilePassword(LPMAPISUP lpMAPISup, char (&password)[21]) {
  // Zeroing the whole buffer supplies the terminator for the copy below, which takes the text
  // without its own.
  std::memset(password, 0, sizeof password);
  LPPROFSECT section = nullptr;
  HRESULT hr = OpenServiceProfile(lpMAPISup, 0, &section);
  if (FAILED(hr)) {
    TracePrintf(__FILE__, __LINE__, 0, "OpenServiceProfile() failed, hResult = %lx\n", Hr32(hr));
    return hr;
  }
  LPSPropValue value = nullptr;
  // A section without the password leaves hr a success, and the caller goes on with the zeroed
  // buffer. At most 20 characters fit beside the terminator; a longer value is refused.
  if (SUCCEEDED(HrGetOneProp(section, PR_ZT_PASSWORD, &value))) {
    const size_t length = std::strlen(value->Value.lpszA);
    if (length < sizeof password) std::memcpy(password, value->Value.lpszA, length);
    else hr = MAPI_E_INVALID_PARAMETER;  // never cut into another password
    // Wiped before the buffer goes back to MAPI, so that the password does not linger in freed
    // memory.
    std::memset(value->Value.lpszA, 0, length);
  }
  MAPIFreeBuffer(value);
  section->Release();
  return hr;
}

}  // namespace

LPOPTIONDATA RegisterTransportOptions(const CSession& session, ULONG* lpcOptions) {
  TRACE_PROC("RegisterTransportOptions");
  OptionRegistration& r = g_registration;
  SetFieldText(r.szLibrary, kOptionsLibraryName);
  r.defaults[0] = LongValue(PR_ZT_SEND_MODE, 0);
  r.defaults[1].ulPropTag = PR_DISPLAY_NAME;
  r.defaults[1].Value.lpszA = r.szNoName;
  r.defaults[2] = LongValue(PR_ZT_RETRY_COUNT, kDefaultRetryCount);
  r.defaults[3] = LongValue(PR_ZT_SEND_TIME, 0);
  r.defaults[4] = LongValue(PR_ZT_RESOLUTION, 0);
  // Starts from a zeroed block, so nothing of an earlier, longer server or user name remains and
  // the password field stays zero.
  r.data = TransportOptionData{};
  SetFieldText(r.data.szServer, FieldText(session.m_szServer));
  SetFieldText(r.data.szUser, FieldText(session.m_szUser));
  const ULONG transport = static_cast<ULONG>(session.m_lTransport);
  // Stores the lowest byte first, the order ReadBlock expects: transport 1 becomes 1, 0, 0, 0.
  for (size_t i = 0; i < sizeof r.data.abTransport; ++i) r.data.abTransport[i] = static_cast<BYTE>(transport >> (8 * i));
  for (ULONG i = 0; i < kTransportAddressTypes; ++i)
    r.entries[i] = OPTIONDATA{OPTION_TYPE_RECIPIENT,
                              nullptr,
                              r.aszTypes[i],
                              r.szLibrary,
                              kOptionsCallbackOrdinal,
                              sizeof r.data,
                              reinterpret_cast<LPBYTE>(&r.data),
                              static_cast<ULONG>(std::size(r.defaults)),
                              r.defaults};
  *lpcOptions = kTransportAddressTypes;
  // The array belongs to g_registration, and the caller must not free it. All entries share one
  // default set and one data block.
  return r.entries;
}

HRESULT OpenSendOptions(HINSTANCE hInstance, ULONG ulFlags, ULONG cbOptionData, LPBYTE lpbOptionData,
                        LPMAPISUP lpMAPISup, LPMAPIPROP lpDataSource, LPMAPIPROP* lppWrappedSource,
                        LPMAPIERROR* lppMAPIError) {
  HRESULT hr = S_OK;
  TRACE_FUNC("OptionsCallback", &hr);
  // Both outputs are cleared before any check, so every failing path below leaves them null.
  if (lppMAPIError) *lppMAPIError = nullptr;
  if (lppWrappedSource) *lppWrappedSource = nullptr;
  OptionBlock block;
  if (lppWrappedSource == nullptr || lpMAPISup == nullptr || lpDataSource == nullptr ||
      !ReadBlock(cbOptionData, lpbOptionData, &block)) {
    TracePrintf(__FILE__, __LINE__, 0, "%s:bad parameter!\n", "OptionsCallback");
    return hr = MAPI_E_INVALID_PARAMETER;
  }
  char password[21];
  if (FAILED(hr = ProfilePassword(lpMAPISup, password))) return hr;
  CSession* session = nullptr;
  hr = GetSessionObj(nullptr, FALSE, lpMAPISup, block.server.c_str(), block.user.c_str(), password, FALSE, 0,
                     block.lTransport, &session);
  // Wiped as soon as the session call is done and before its result is looked at, so success and
  // failure both pass here.
  std::memset(password, 0, sizeof password);
  if (FAILED(hr)) {
    TracePrintf(__FILE__, __LINE__, 0, "GetSessionObj() failed. hResult = %lx\n", Hr32(hr));
    return hr;
  }
  // Keeps the session alive while the options object is built. The Release before the return gives
  // this reference back on all three branches.
  session->AddRef();
  COptionProp* options = nullptr;
  if (!(ulFlags & OPTION_TYPE_RECIPIENT)) {
    TracePrintf(__FILE__, __LINE__, 2, "not supported.\n");
    hr = MAPI_E_NOT_FOUND;
  } else if ((options = new (std::nothrow) COptionProp(hInstance, lpDataSource, session)) == nullptr) {
    TracePrintf(__FILE__, __LINE__, 0, "can't alloc COptionProp()\n");
    hr = E_OUTOFMEMORY;
  } else {
    // The count starts at 0, so this reference is the first one. It passes to the caller through
    // lppWrappedSource when Init succeeds and is released here when Init fails.
    options->AddRef();
    if (FAILED(hr = options->Init())) TracePrintf(__FILE__, __LINE__, 0, "Init() failed, hResult = %lx\n", Hr32(hr));
    else *lppWrappedSource = options;
    if (FAILED(hr)) options->Release();
  }
  session->Release();
  return hr;
}
