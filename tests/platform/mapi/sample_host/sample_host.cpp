// A message service for the host's tests: its ServiceEntry stores the
// properties it is given in the service's section; an address book and a
// transport that publish their status rows; every entry point logs its call.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include "platform/mapi/mapi_spi.h"
#include "platform/mapi/provider_library.h"
#include "platform/export.h"

namespace {

// Acts as a provider library whose behaviour tests can steer and observe. The two init functions
// hand out provider objects; a logon on these publishes a status row, remembers the support object
// and returns a logon object that answers further calls. Calls are recorded in one text log, which
// SampleLog returns. Answers of a transport come from a table keyed by address type that the
// SampleSet functions fill. Log and table share one mutex, so code that holds it must not call
// Log.
std::atomic<int> g_loads{0}, g_unloads{0};

// Load and unload steps also go to $ZT_SAMPLE_EVENTS, which outlives the library.
void Event(const char* what) {
  // Without the variable nothing is written. The file is opened for appending and closed again for
  // each line, so earlier lines stay and a line is complete once the step has ended.
  if (const char* file = std::getenv("ZT_SAMPLE_EVENTS"))
    if (FILE* f = std::fopen(file, "a")) {
      std::fprintf(f, "%s\n", what);
      std::fclose(f);
    }
}
// Uses just the constant-initialized counter and C library calls, so it does not depend on g_log
// having been constructed yet.
__attribute__((constructor)) void OnLoad() {
  ++g_loads;
  Event("load");
}
__attribute__((destructor)) void OnUnload() {
  ++g_unloads;
  Event("unload");
}

// Guards g_log, g_snapshot and g_behaviour. It is not recursive.
std::mutex g_logLock;
std::string g_log, g_snapshot;

void Log(const std::string& line) {
  std::lock_guard<std::mutex> hold(g_logLock);
  g_log += line + "\n";
}

// Upper-case digits without prefix or padding: 10 becomes "A", 0 becomes "0".
std::string Hex(ULONG v) {
  char text[16];
  std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(v));
  return text;
}

// Bytes as text for the log (which is one C string): others as \xHH.
std::string Escaped(const BYTE* bytes, ULONG size) {
  std::string out;
  for (ULONG i = 0; i < size; ++i) {
    // The backslash is escaped too, as \x5C, so a literal one in the data cannot be mistaken for
    // the start of an escape.
    if (bytes[i] >= 0x20 && bytes[i] < 0x7F && bytes[i] != '\\') {
      out += static_cast<char>(bytes[i]);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", bytes[i]);
      out += hex;
    }
  }
  return out;
}

}  // namespace

extern "C" ZT_EXPORT const char* SampleLog() {
  std::lock_guard<std::mutex> hold(g_logLock);
  // The caller gets a pointer into the snapshot, not into the growing log, so later entries or a
  // reset do not disturb it. The next call of SampleLog replaces the text.
  g_snapshot = g_log;
  return g_snapshot.c_str();
}
extern "C" ZT_EXPORT void SampleReset() {
  std::lock_guard<std::mutex> hold(g_logLock);
  // Clears the text alone; load counts and the configured answers stay.
  g_log.clear();
}
extern "C" ZT_EXPORT int SampleLoads() { return g_loads; }
extern "C" ZT_EXPORT int SampleUnloads() { return g_unloads; }

extern "C" ZT_EXPORT HRESULT ServiceEntry(HINSTANCE, LPMALLOC, LPMAPISUP support, ULONG, ULONG ulFlags,
                               ULONG ulContext, ULONG cValues, LPSPropValue lpProps,
                               LPPROVIDERADMIN admin, LPMAPIERROR* error) {
  if (error) *error = nullptr;
  std::string line = "ServiceEntry context=" + std::to_string(ulContext) + " flags=" + Hex(ulFlags);
  for (ULONG i = 0; i < cValues; ++i) line += " " + Hex(lpProps[i].ulPropTag);
  // Logged before the checks, so refused calls show up as well.
  Log(line);
  if (support == nullptr || admin == nullptr) return MAPI_E_INVALID_PARAMETER;
  // A property with id 0x66FF, whatever its type, makes the call fail before the profile is
  // touched.
  for (ULONG i = 0; i < cValues; ++i)
    if (PROP_ID(lpProps[i].ulPropTag) == 0x66FF) return MAPI_E_CALL_FAILED;  // asked to fail
  // Contexts other than create and configure, and calls without values, succeed without opening
  // the section.
  if ((ulContext != MSG_SERVICE_CREATE && ulContext != MSG_SERVICE_CONFIGURE) || cValues == 0)
    return S_OK;
  LPPROFSECT section = nullptr;
  HRESULT hr = admin->OpenProfileSection(nullptr, nullptr, MAPI_MODIFY, &section);
  if (FAILED(hr)) return hr;
  // The section is released before the result is returned, so a failed write does not leak it.
  hr = section->SetProps(cValues, lpProps, nullptr);
  section->Release();
  return hr;
}

namespace {

// Shared IUnknown part of the objects below. Self is the final class, so Release deletes the
// object as its real type. The count starts at 1 and that reference belongs to whoever receives
// the pointer, which is why the creators return the result of new without an AddRef.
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
    // Kept in a local because refs_ is gone once the object has been deleted.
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

// Plain pointers without a reference of their own: the logon object holds one. They are set at the
// end of a successful logon and cleared at logoff, and there is one slot per kind, so the latest
// logon is the one seen.
std::atomic<IMAPISupport*> g_bookSupport{nullptr}, g_transportSupport{nullptr};

SPropValue Long(ULONG tag, ULONG v) {
  SPropValue p{};
  p.ulPropTag = tag;
  p.Value.ul = v;
  return p;
}
// Borrows the text, which must live until the call that receives the value has returned.
SPropValue Str(ULONG tag, const char* text) {
  SPropValue p{};
  p.ulPropTag = tag;
  p.Value.lpszA = const_cast<LPSTR>(text);
  return p;
}

// Holds a reference to the support object from construction to destruction. Most methods decline
// with MAPI_E_NO_SUPPORT; the others log their arguments and give a fixed, simple answer.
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
    // The answer rests on the lengths alone: two ids of 24 bytes count as equal whatever they
    // contain.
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
  HRESULT PrepareRecips(ULONG, LPSPropTagArray tags, LPADRLIST list) override {
    // The tag list may be null and is then logged as 0; the recipient list must exist, and its
    // entries are left as they are.
    Log("AB PrepareRecips tags=" + std::to_string(tags ? tags->cValues : 0) +
        " entries=" + std::to_string(list->cEntries));
    return S_OK;
  }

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
    // A local copy, since the constant cannot be passed as a non-const pointer.
    MAPIUID uid = kSampleBookUid;
    if (HRESULT hr = support->SetProviderUID(&uid, 0); FAILED(hr)) return hr;
    SPropValue row[] = {Str(PR_PROVIDER_DISPLAY, "Sample Book"), Str(PR_DISPLAY_NAME, "Sample Book"),
                        Long(PR_STATUS_CODE, STATUS_AVAILABLE)};
    // If registering the uid or the row fails, the logon ends here with no logon object made and
    // g_bookSupport unchanged.
    if (HRESULT hr = support->ModifyStatusRow(3, row, 0); FAILED(hr)) return hr;
    g_bookSupport = support;
    *logon = new BookLogon(support);
    return S_OK;
  }
};

// What the tests make the transports of an address type answer.
struct Behaviour {
  HRESULT submitResult = S_OK;
  ULONG wait = 0;
  // Messages still waiting: Poll reports whether the number is above zero and StartMessage takes
  // one off.
  int incoming = 0;
  bool saveIncoming = true;
};
// Looking up a type that was never configured creates an entry with the defaults: submission
// succeeds, no wait, nothing incoming.
std::map<std::string, Behaviour> g_behaviour;

// Id 0x6650 with type 0x001E, an 8-bit string.
constexpr ULONG PR_SAMPLE_ADDRTYPE = 0x6650001E;

class TransportLogon final : public Unknown<TransportLogon, IXPLogon> {
 public:
  // Takes the address type from the profile section; if the section or the value is missing,
  // "SAMPLE" stays. This lets several transports of this library answer to different types.
  explicit TransportLogon(IMAPISupport* support) : support_(support) {
    support_->AddRef();
    LPPROFSECT section = nullptr;
    if (SUCCEEDED(support_->OpenProfileSection(nullptr, 0, &section))) {
      SizedSPropTagArray(1, tag) = {1, {PR_SAMPLE_ADDRTYPE}};
      ULONG count = 0;
      LPSPropValue value = nullptr;
      // Compared with S_OK and not with SUCCEEDED: a missing property gives a success code too,
      // but then the value is an error and lpszA is no string.
      if (section->GetProps(reinterpret_cast<LPSPropTagArray>(&tag), 0, &count, &value) == S_OK)
        type_ = value->Value.lpszA;
      LPFREEBUFFER free = nullptr;
      support_->GetMemAllocRoutines(nullptr, nullptr, &free);
      free(value);
      section->Release();
    }
    // Points into type_, so it must be set after the type is final. AddressTypes hands this array
    // out, which stays valid as long as the logon object lives.
    typeText_[0] = type_.data();
  }
  ~TransportLogon() override { support_->Release(); }
  HRESULT AddressTypes(ULONG* flags, ULONG* count, LPSTR** types, ULONG* uids,
                       LPMAPIUID** uidArray) override {
    *flags = 0;
    *count = 1;
    *types = typeText_;
    *uids = 0;
    *uidArray = nullptr;
    return S_OK;
  }
  HRESULT RegisterOptions(ULONG* flags, ULONG* count, LPOPTIONDATA* options) override {
    // The 3 is the ordinal of SampleOptionsCallback in ZtExportTable, so the two must change
    // together. The 5 counts the four letters of "opts" and the terminator.
    option_ = OPTIONDATA{OPTION_TYPE_RECIPIENT, nullptr, type_.data(), const_cast<LPSTR>("samplesvc.dll"),
                         3, 5, reinterpret_cast<LPBYTE>(const_cast<char*>("opts")), 0, nullptr};
    *flags = 0;
    *count = 1;
    *options = &option_;
    return S_OK;
  }
  // Publishes the enabled bits as the connector does.
  HRESULT TransportNotify(ULONG* flags, LPVOID*) override {
    Log("XP TransportNotify flags=" + Hex(*flags));
    // The end bits are tested after the begin bits, so if both come in one call, the end wins.
    // Bits not named in the call keep their state in status_.
    if (*flags & NOTIFY_BEGIN_INBOUND) status_ |= STATUS_INBOUND_ENABLED;
    if (*flags & NOTIFY_END_INBOUND) status_ &= ~STATUS_INBOUND_ENABLED;
    if (*flags & NOTIFY_BEGIN_OUTBOUND) status_ |= STATUS_OUTBOUND_ENABLED;
    if (*flags & NOTIFY_END_OUTBOUND) status_ &= ~STATUS_OUTBOUND_ENABLED;
    char text[32];
    std::snprintf(text, sizeof text, "state %08lx", static_cast<unsigned long>(status_));
    SPropValue row[] = {Long(PR_STATUS_CODE, status_), Str(PR_STATUS_STRING, text)};
    // Updates the row that the logon published. The text is a local buffer, valid for the length
    // of this call.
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
  // Logs the recipients it is responsible for and the bytes of the first
  // attachment.
  HRESULT SubmitMessage(ULONG, LPMESSAGE message, ULONG* ref, ULONG* wait) override {
    std::string line = "XP " + type_ + " SubmitMessage";
    LPMAPITABLE table = nullptr;
    if (SUCCEEDED(message->GetRecipientTable(0, &table))) {
      // The column order fixes the indexes used below: the name is lpProps[0], the responsibility
      // flag lpProps[1].
      SizedSPropTagArray(2, cols) = {2, {PR_DISPLAY_NAME, PR_RESPONSIBILITY}};
      table->SetColumns(reinterpret_cast<LPSPropTagArray>(&cols), 0);
      LPSRowSet rows = nullptr;
      if (SUCCEEDED(table->QueryRows(100, 0, &rows))) {
        // A recipient is listed if the flag is present and false, meaning nobody has taken it yet.
        // A missing flag has a PT_ERROR tag and fails the first test.
        for (ULONG i = 0; i < rows->cRows; ++i)
          if (rows->aRow[i].lpProps[1].ulPropTag == PR_RESPONSIBILITY && !rows->aRow[i].lpProps[1].Value.b)
            line += std::string(" ") + rows->aRow[i].lpProps[0].Value.lpszA;
        Free(rows);
      }
      table->Release();
    }
    LPATTACH attach = nullptr;
    if (SUCCEEDED(message->OpenAttach(0, nullptr, 0, &attach))) {
      SizedSPropTagArray(1, data) = {1, {PR_ATTACH_DATA_BIN}};
      ULONG count = 0;
      LPSPropValue value = nullptr;
      if (attach->GetProps(reinterpret_cast<LPSPropTagArray>(&data), 0, &count, &value) == S_OK)
        line += " attachment=" + Escaped(value->Value.bin.lpb, value->Value.bin.cb);
      FreeBuffer(value);
      attach->Release();
    }
    // Copied inside the inner block so that the mutex is free again before Log takes it; logging
    // under the lock would block forever.
    Behaviour b;
    {
      std::lock_guard<std::mutex> hold(g_logLock);
      b = g_behaviour[type_];
    }
    Log(line + " -> " + Hex(static_cast<ULONG>(b.submitResult)));
    *ref = ++refs_;
    *wait = b.wait;
    return b.submitResult;
  }
  HRESULT EndMessage(ULONG ref, ULONG*) override {
    // The number matches the one given out by SubmitMessage or StartMessage, which count in one
    // common sequence from 1.
    Log("XP " + type_ + " EndMessage " + std::to_string(ref));
    return S_OK;
  }
  HRESULT Poll(ULONG* incoming) override {
    std::lock_guard<std::mutex> hold(g_logLock);
    *incoming = g_behaviour[type_].incoming > 0;
    return S_OK;
  }
  // Fills the new message with a subject; saves it when told to.
  HRESULT StartMessage(ULONG, LPMESSAGE message, ULONG* ref) override {
    bool save;
    int left;
    {
      std::lock_guard<std::mutex> hold(g_logLock);
      Behaviour& b = g_behaviour[type_];
      // The subject carries the number left after this message: with 2 waiting, the subjects are
      // "incoming 1" and "incoming 0", and Poll then reports nothing more.
      left = --b.incoming;
      save = b.saveIncoming;
    }
    std::string subject = "incoming " + std::to_string(left);
    SPropValue v = Str(PR_SUBJECT, subject.c_str());
    message->SetProps(1, &v, nullptr);
    // Without saving, the message is filled and the call still succeeds, which lets a test see how
    // the caller treats an unsaved one.
    if (save) message->SaveChanges(0);
    *ref = ++refs_;
    return S_OK;
  }
  HRESULT OpenStatusEntry(LPCIID, ULONG, ULONG*, LPMAPISTATUS*) override { return MAPI_E_NO_SUPPORT; }
  HRESULT ValidateState(ULONG, ULONG) override { return S_OK; }
  HRESULT FlushQueues(ULONG, ULONG, LPENTRYID, ULONG) override { return S_OK; }

 private:
  void Free(LPSRowSet rows) {
    // The property arrays go first, since the pointers to them lie in the row set.
    for (ULONG i = 0; i < rows->cRows; ++i) FreeBuffer(rows->aRow[i].lpProps);
    FreeBuffer(rows);
  }
  // Asks the support object for the matching free routine instead of linking to one directly.
  void FreeBuffer(void* block) {
    LPFREEBUFFER free = nullptr;
    support_->GetMemAllocRoutines(nullptr, nullptr, &free);
    free(block);
  }

  IMAPISupport* support_;
  ULONG status_ = STATUS_AVAILABLE;
  std::string type_ = "SAMPLE";
  LPSTR typeText_[1];
  OPTIONDATA option_{};
  // Counts message references. It is separate from the private refs_ in Unknown, which counts the
  // owners of this object.
  ULONG refs_ = 0;
};

class TransportProvider final : public Unknown<TransportProvider, IXPProvider> {
 public:
  HRESULT Shutdown(ULONG*) override {
    Log("XP Shutdown");
    return S_OK;
  }
  HRESULT TransportLogon(LPMAPISUP support, ULONG, LPSTR profile, ULONG* flags,
                         LPMAPIERROR* error, LPXPLOGON* logon) override {
    // Logged before the flags are overwritten, since the same variable carries the caller's flags
    // in and the request for idle and poll calls out.
    Log(std::string("XP TransportLogon profile=") + profile + " flags=" + Hex(*flags));
    if (error) *error = nullptr;
    *flags = LOGON_SP_IDLE | LOGON_SP_POLL;
    SPropValue row[] = {Str(PR_PROVIDER_DISPLAY, "Sample Transport"),
                        Str(PR_DISPLAY_NAME, "Sample Transport"), Long(PR_STATUS_CODE, STATUS_AVAILABLE),
                        Long(PR_RESOURCE_METHODS, 0), Str(0x6660001E, "fax.example")};
    // A failure leaves no logon object and g_transportSupport as it was. The qualified class name
    // below is needed because this method has the same name.
    if (HRESULT hr = support->ModifyStatusRow(5, row, 0); FAILED(hr)) return hr;
    g_transportSupport = support;
    *logon = new ::TransportLogon(support);
    return S_OK;
  }
};

}  // namespace

extern "C" ZT_EXPORT HRESULT ABProviderInit(HINSTANCE, LPMALLOC, LPALLOCATEBUFFER, LPALLOCATEMORE, LPFREEBUFFER,
                                 ULONG, ULONG version, ULONG* providerVersion, LPABPROVIDER* provider) {
  // The caller's version is logged but not judged; the answer is CURRENT_SPI_VERSION in either
  // case.
  Log("ABProviderInit version=" + Hex(version));
  *providerVersion = CURRENT_SPI_VERSION;
  *provider = new BookProvider;
  return S_OK;
}

extern "C" ZT_EXPORT HRESULT XPProviderInit(HINSTANCE, LPMALLOC, LPALLOCATEBUFFER, LPALLOCATEMORE, LPFREEBUFFER,
                                 ULONG, ULONG version, ULONG* providerVersion, LPXPPROVIDER* provider) {
  Log("XPProviderInit version=" + Hex(version));
  *providerVersion = CURRENT_SPI_VERSION;
  *provider = new TransportProvider;
  return S_OK;
}

// The support objects of the live logons, for tests that call them directly.
extern "C" ZT_EXPORT IMAPISupport* SampleBookSupport() { return g_bookSupport; }
extern "C" ZT_EXPORT IMAPISupport* SampleTransportSupport() { return g_transportSupport; }

// Test controls: what a transport of the address type answers.
extern "C" ZT_EXPORT void SampleSetSubmit(const char* type, HRESULT result, ULONG wait) {
  // The type becomes a map key and must not be null. Settings may be made before a transport of
  // that type logs on.
  std::lock_guard<std::mutex> hold(g_logLock);
  g_behaviour[type].submitResult = result;
  g_behaviour[type].wait = wait;
}
extern "C" ZT_EXPORT void SampleSetIncoming(const char* type, int count, bool save) {
  std::lock_guard<std::mutex> hold(g_logLock);
  g_behaviour[type].incoming = count;
  g_behaviour[type].saveIncoming = save;
}

// Reached through the ordinal table only.
extern "C" ZT_EXPORT HRESULT SampleOptionsCallback(HINSTANCE, LPMALLOC, ULONG flags, ULONG cbData, LPBYTE data,
                                        LPMAPISUP support, LPMAPIPROP source, LPMAPIPROP* wrapped,
                                        LPMAPIERROR* error) {
  // cbData includes the terminator, which is cut off: 5 bytes are logged as "opts". With 0 bytes
  // the text is empty and the subtraction is skipped.
  Log("OptionsCallback flags=" + Hex(flags) + " data=" +
      std::string(reinterpret_cast<char*>(data), cbData ? cbData - 1 : 0) +
      (support ? " support" : " no support"));
  if (error) *error = nullptr;
  // The source itself is returned as the wrapped object, so it needs a second reference for the
  // caller to release.
  source->AddRef();
  *wrapped = source;
  return S_OK;
}

extern "C" {
// A const object at namespace scope is otherwise local to its file; this extern declaration gives
// the table a name that can be looked up from outside.
__attribute__((visibility("default"))) extern const MapiOrdinalEntry ZtExportTable[];
// The entry with ordinal 0 and a null name ends the table, so new entries go before it.
const MapiOrdinalEntry ZtExportTable[] = {{1, "ServiceEntry"}, {3, "SampleOptionsCallback"},
                                               {0, nullptr}};
}
