// A message service for the host's tests: its ServiceEntry stores the
// properties it is given in the service's section; an address book and a
// transport that publish their status rows; every entry point logs its call.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/mapi/mapi_spi.h"

namespace {

std::atomic<int> g_loads{0}, g_unloads{0};

// Load and unload steps also go to $ZT_SAMPLE_EVENTS, which outlives the library.
void Event(const char* what) {
  if (const char* file = std::getenv("ZT_SAMPLE_EVENTS"))
    if (FILE* f = std::fopen(file, "a")) {
      std::fprintf(f, "%s\n", what);
      std::fclose(f);
    }
}
__attribute__((constructor)) void OnLoad() {
  ++g_loads;
  Event("load");
}
__attribute__((destructor)) void OnUnload() {
  ++g_unloads;
  Event("unload");
}

std::mutex g_logLock;
std::string g_log, g_snapshot;

void Log(const std::string& line) {
  std::lock_guard<std::mutex> hold(g_logLock);
  g_log += line + "\n";
}

std::string Hex(ULONG v) {
  char text[16];
  std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(v));
  return text;
}

}  // namespace

#define ZT_EXPORT extern "C" __attribute__((visibility("default")))

ZT_EXPORT const char* SampleLog() {
  std::lock_guard<std::mutex> hold(g_logLock);
  g_snapshot = g_log;
  return g_snapshot.c_str();
}
ZT_EXPORT void SampleReset() {
  std::lock_guard<std::mutex> hold(g_logLock);
  g_log.clear();
}
ZT_EXPORT int SampleLoads() { return g_loads; }
ZT_EXPORT int SampleUnloads() { return g_unloads; }

ZT_EXPORT HRESULT ServiceEntry(HINSTANCE, LPMALLOC, LPMAPISUP support, ULONG, ULONG ulFlags,
                               ULONG ulContext, ULONG cValues, LPSPropValue lpProps,
                               LPPROVIDERADMIN admin, LPMAPIERROR* error) {
  if (error) *error = nullptr;
  std::string line = "ServiceEntry context=" + std::to_string(ulContext) + " flags=" + Hex(ulFlags);
  for (ULONG i = 0; i < cValues; ++i) line += " " + Hex(lpProps[i].ulPropTag);
  Log(line);
  if (support == nullptr || admin == nullptr) return MAPI_E_INVALID_PARAMETER;
  for (ULONG i = 0; i < cValues; ++i)
    if (PROP_ID(lpProps[i].ulPropTag) == 0x66FF) return MAPI_E_CALL_FAILED;  // asked to fail
  if ((ulContext != MSG_SERVICE_CREATE && ulContext != MSG_SERVICE_CONFIGURE) || cValues == 0)
    return S_OK;
  LPPROFSECT section = nullptr;
  HRESULT hr = admin->OpenProfileSection(nullptr, nullptr, MAPI_MODIFY, &section);
  if (FAILED(hr)) return hr;
  hr = section->SetProps(cValues, lpProps, nullptr);
  section->Release();
  return hr;
}

namespace {

template <class Self, class Interface>
class Unknown : public Interface {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, zt::com::IidOf<Interface>())) {
      *ppv = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    ULONG left = --refs_;
    if (left == 0) delete static_cast<Self*>(this);
    return left;
  }
  virtual ~Unknown() = default;

 private:
  std::atomic<ULONG> refs_{1};
};

// The uid the sample's address book registers for its entry ids.
constexpr MAPIUID kSampleBookUid = {
    {0x5A, 0x4D, 0x50, 0x4C, 0x42, 0x4F, 0x4F, 0x4B, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77}};

std::atomic<IMAPISupport*> g_bookSupport{nullptr}, g_transportSupport{nullptr};

SPropValue Long(ULONG tag, ULONG v) {
  SPropValue p{};
  p.ulPropTag = tag;
  p.Value.ul = v;
  return p;
}
SPropValue Str(ULONG tag, const char* text) {
  SPropValue p{};
  p.ulPropTag = tag;
  p.Value.lpszA = const_cast<LPSTR>(text);
  return p;
}

class BookLogon final : public Unknown<BookLogon, IABLogon> {
 public:
  explicit BookLogon(IMAPISupport* support) : support_(support) { support_->AddRef(); }
  ~BookLogon() override { support_->Release(); }
  HRESULT GetLastError(HRESULT, ULONG, LPMAPIERROR*) override { return MAPI_E_NO_SUPPORT; }
  HRESULT Logoff(ULONG flags) override {
    Log("AB Logoff flags=" + Hex(flags));
    g_bookSupport = nullptr;
    return S_OK;
  }
  HRESULT OpenEntry(ULONG cb, LPENTRYID, LPCIID, ULONG, ULONG*, LPUNKNOWN* unk) override {
    Log("AB OpenEntry cb=" + std::to_string(cb));
    if (unk) *unk = nullptr;
    return MAPI_E_NOT_FOUND;
  }
  HRESULT CompareEntryIDs(ULONG cb1, LPENTRYID, ULONG cb2, LPENTRYID, ULONG,
                          ULONG* result) override {
    Log("AB CompareEntryIDs " + std::to_string(cb1) + " " + std::to_string(cb2));
    *result = cb1 == cb2;
    return S_OK;
  }
  HRESULT Advise(ULONG, LPENTRYID, ULONG, LPMAPIADVISESINK, ULONG*) override { return MAPI_E_NO_SUPPORT; }
  HRESULT Unadvise(ULONG) override { return MAPI_E_NO_SUPPORT; }
  HRESULT OpenStatusEntry(LPCIID, ULONG, ULONG*, LPMAPISTATUS*) override { return MAPI_E_NO_SUPPORT; }
  HRESULT OpenTemplateID(ULONG, LPENTRYID, ULONG, LPMAPIPROP, LPCIID, LPMAPIPROP*,
                         LPMAPIPROP) override { return MAPI_E_NO_SUPPORT; }
  HRESULT GetOneOffTable(ULONG, LPMAPITABLE*) override { return MAPI_E_NO_SUPPORT; }
  HRESULT PrepareRecips(ULONG, LPSPropTagArray, LPADRLIST) override { return MAPI_E_NO_SUPPORT; }

 private:
  IMAPISupport* support_;
};

class BookProvider final : public Unknown<BookProvider, IABProvider> {
 public:
  HRESULT Shutdown(ULONG*) override {
    Log("AB Shutdown");
    return S_OK;
  }
  HRESULT Logon(LPMAPISUP support, ULONG, LPSTR profile, ULONG flags, ULONG*, LPBYTE*,
                LPMAPIERROR* error, LPABLOGON* logon) override {
    Log(std::string("AB Logon profile=") + profile + " flags=" + Hex(flags));
    if (error) *error = nullptr;
    MAPIUID uid = kSampleBookUid;
    if (HRESULT hr = support->SetProviderUID(&uid, 0); FAILED(hr)) return hr;
    SPropValue row[] = {Str(PR_PROVIDER_DISPLAY, "Sample Book"), Str(PR_DISPLAY_NAME, "Sample Book"),
                        Long(PR_STATUS_CODE, STATUS_AVAILABLE)};
    if (HRESULT hr = support->ModifyStatusRow(3, row, 0); FAILED(hr)) return hr;
    g_bookSupport = support;
    *logon = new BookLogon(support);
    return S_OK;
  }
};

class TransportLogon final : public Unknown<TransportLogon, IXPLogon> {
 public:
  explicit TransportLogon(IMAPISupport* support) : support_(support) { support_->AddRef(); }
  ~TransportLogon() override { support_->Release(); }
  HRESULT AddressTypes(ULONG* flags, ULONG* count, LPSTR** types, ULONG* uids,
                       LPMAPIUID** uidArray) override {
    static LPSTR kTypes[] = {const_cast<LPSTR>("SAMPLE")};
    *flags = 0;
    *count = 1;
    *types = kTypes;
    *uids = 0;
    *uidArray = nullptr;
    return S_OK;
  }
  HRESULT RegisterOptions(ULONG* flags, ULONG* count, LPOPTIONDATA* options) override {
    *flags = 0;
    *count = 0;
    *options = nullptr;
    return S_OK;
  }
  // Publishes the enabled bits as the connector does.
  HRESULT TransportNotify(ULONG* flags, LPVOID*) override {
    Log("XP TransportNotify flags=" + Hex(*flags));
    if (*flags & NOTIFY_BEGIN_INBOUND) status_ |= STATUS_INBOUND_ENABLED;
    if (*flags & NOTIFY_END_INBOUND) status_ &= ~STATUS_INBOUND_ENABLED;
    if (*flags & NOTIFY_BEGIN_OUTBOUND) status_ |= STATUS_OUTBOUND_ENABLED;
    if (*flags & NOTIFY_END_OUTBOUND) status_ &= ~STATUS_OUTBOUND_ENABLED;
    char text[32];
    std::snprintf(text, sizeof text, "state %08lx", static_cast<unsigned long>(status_));
    SPropValue row[] = {Long(PR_STATUS_CODE, status_), Str(PR_STATUS_STRING, text)};
    support_->ModifyStatusRow(2, row, STATUS_ROW_UPDATE);
    return S_OK;
  }
  HRESULT Idle(ULONG) override {
    Log("XP Idle");
    return S_OK;
  }
  HRESULT TransportLogoff(ULONG flags) override {
    Log("XP TransportLogoff flags=" + Hex(flags));
    g_transportSupport = nullptr;
    return S_OK;
  }
  HRESULT SubmitMessage(ULONG, LPMESSAGE, ULONG*, ULONG*) override { return MAPI_E_NO_SUPPORT; }
  HRESULT EndMessage(ULONG, ULONG*) override { return S_OK; }
  HRESULT Poll(ULONG* incoming) override {
    *incoming = 0;
    return S_OK;
  }
  HRESULT StartMessage(ULONG, LPMESSAGE, ULONG*) override { return S_OK; }
  HRESULT OpenStatusEntry(LPCIID, ULONG, ULONG*, LPMAPISTATUS*) override { return MAPI_E_NO_SUPPORT; }
  HRESULT ValidateState(ULONG, ULONG) override { return S_OK; }
  HRESULT FlushQueues(ULONG, ULONG, LPENTRYID, ULONG) override { return S_OK; }

 private:
  IMAPISupport* support_;
  ULONG status_ = STATUS_AVAILABLE;
};

class TransportProvider final : public Unknown<TransportProvider, IXPProvider> {
 public:
  HRESULT Shutdown(ULONG*) override {
    Log("XP Shutdown");
    return S_OK;
  }
  HRESULT TransportLogon(LPMAPISUP support, ULONG, LPSTR profile, ULONG* flags,
                         LPMAPIERROR* error, LPXPLOGON* logon) override {
    Log(std::string("XP TransportLogon profile=") + profile + " flags=" + Hex(*flags));
    if (error) *error = nullptr;
    *flags = LOGON_SP_IDLE | LOGON_SP_POLL;
    SPropValue row[] = {Str(PR_PROVIDER_DISPLAY, "Sample Transport"),
                        Str(PR_DISPLAY_NAME, "Sample Transport"), Long(PR_STATUS_CODE, STATUS_AVAILABLE),
                        Long(PR_RESOURCE_METHODS, 0), Str(0x6660001E, "fax.example")};
    if (HRESULT hr = support->ModifyStatusRow(5, row, 0); FAILED(hr)) return hr;
    g_transportSupport = support;
    *logon = new ::TransportLogon(support);
    return S_OK;
  }
};

}  // namespace

ZT_EXPORT HRESULT ABProviderInit(HINSTANCE, LPMALLOC, LPALLOCATEBUFFER, LPALLOCATEMORE, LPFREEBUFFER,
                                 ULONG, ULONG version, ULONG* providerVersion, LPABPROVIDER* provider) {
  Log("ABProviderInit version=" + Hex(version));
  *providerVersion = CURRENT_SPI_VERSION;
  *provider = new BookProvider;
  return S_OK;
}

ZT_EXPORT HRESULT XPProviderInit(HINSTANCE, LPMALLOC, LPALLOCATEBUFFER, LPALLOCATEMORE, LPFREEBUFFER,
                                 ULONG, ULONG version, ULONG* providerVersion, LPXPPROVIDER* provider) {
  Log("XPProviderInit version=" + Hex(version));
  *providerVersion = CURRENT_SPI_VERSION;
  *provider = new TransportProvider;
  return S_OK;
}

// The support objects of the live logons, for tests that call them directly.
ZT_EXPORT IMAPISupport* SampleBookSupport() { return g_bookSupport; }
ZT_EXPORT IMAPISupport* SampleTransportSupport() { return g_transportSupport; }
