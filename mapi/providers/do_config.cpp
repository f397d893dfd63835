// DoConfig: the service's settings from the profile section to the record
// (and the sheet and the logon between) and back.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "common/catalog/lang.h"
#include "common/files/build_id.h"
#include "common/trace/trace.h"
#include "mapi/providers/config_prop.h"
#include "mapi/providers/profile_config.h"
#include "mapi/providers/prop_store.h"
#include "mapi/providers/prop_values.h"
#include "mapi/providers/trace_aids.h"
#include "platform/base/kernel_objects.h"
#include "platform/base/message_box.h"
#include "platform/com/hresult.h"

namespace {

// How long a second sheet waits for the first before the user is told that it is in use.
constexpr DWORD kSheetWaitMs = 1000;
constexpr const char* kBrandName = "Talvessa";
constexpr const char* kMultipleLoginProfile = "DodaRudoDezAduravo";
// Counts characters without the terminator, so szMessageClass needs room for 81.
constexpr size_t kMessageClassChars = 80;

// For a property the section lacks, GetProps returns the tag with the type PT_ERROR, so an exact
// match of the tag means that the value is there.
bool Present(const SPropValue* entries, ULONG entry) {
  return entries[entry].ulPropTag == ProfileEntryTags()->aulPropTag[entry];
}

struct EntryDefault {
  ULONG entry;
  SPropValue value;
};
// Used just for entries that neither the profile nor the merged values supply. Server and user are
// not listed, so they stay missing when nobody gives them.
const EntryDefault kDefaults[] = {
    {kEntryIncomingCopy, BooleanValue(PR_ZT_INCOMING_COPY, true)},
    {kEntryIncomingDelete, BooleanValue(PR_ZT_INCOMING_DELETE, false)},
    {kEntryOutgoingReport, BooleanValue(PR_ZT_OUTGOING_REPORT, true)},
    {kEntryOutgoingDelete, BooleanValue(PR_ZT_OUTGOING_DELETE, false)},
    {kEntryCoverPage, LongValue(PR_ZT_COVER_PAGE, 0)},
    {kEntryDispatchServer, TextValue(PR_ZT_DISPATCH_SERVER, "")},
    {kEntryDispatchUser, TextValue(PR_ZT_DISPATCH_USER, "")},
    {kEntryDispatchPassword, TextValue(PR_ZT_DISPATCH_PASSWORD, "")},
    {kEntryTransport, LongValue(PR_ZT_TRANSPORT, 0)},
};

// Step 3: each passed value whose tag is a mergeable entry takes its place.
void Merge(LPSPropValue entries, LPSPropValue lpMergeProps, ULONG cMergeProps) {
  TracePrintf(__FILE__, __LINE__, 2, "with merge properties..\n");
  for (ULONG m = 0; m < cMergeProps; ++m) {
    const SPropValue& value = lpMergeProps[m];
    // The count itself serves as "not found", since valid entries end one below it.
    ULONG entry = kProfileEntryCount;
    // The comparison covers the whole tag, so a value of the right property but another type is
    // refused. The login id and the profile name cannot be merged in and are traced as unknown.
    for (ULONG i = 0; i < kProfileEntryCount; ++i)
      if (ProfileEntryTags()->aulPropTag[i] == value.ulPropTag && i != kEntryLoginId && i != kEntryProfileName)
        entry = i;
    if (entry == kProfileEntryCount) {
      TracePrintf(__FILE__, __LINE__, 1, "unknown prop in lpMergeProps, tag = %lx\n",
                  static_cast<unsigned long>(value.ulPropTag));
      continue;
    }
    // A shallow copy: strings still belong to the caller and must outlive the use of the entries.
    entries[entry] = value;
  }
}

// Everything DoConfig holds, released in its clean-up whatever happened.
struct ConfigRun {
  HINSTANCE hInstance = nullptr;
  ULONG ulUIParam = 0;
  LPMAPISUP lpMAPISup = nullptr;
  LPPROFSECT lpProfSect = nullptr;
  LPSPropValue lpEntries = nullptr;  // the eighteen, as MAPI allocated them
  // Owns the text the server entry points to, and so has to live as long as the entries.
  std::string brandHost;
  // Named, so it keeps sheets of other processes out too. Once taken it is held to the end of the
  // run, and a second sheet after a failed login need not wait again.
  HANDLE hMutex = nullptr;
  bool fMutexOwned = false;
  CConfigProp* lpConfig = nullptr;
  LPMAPITABLE lpTable = nullptr;
  LPTABLEDATA lpTableData = nullptr;

  // Runs before each new sheet and again in the destructor; clearing the pointers keeps the second
  // call from releasing twice.
  void ReleaseSheet() {
    if (lpTable) lpTable->Release();
    if (lpTableData) lpTableData->Release();
    if (lpConfig) lpConfig->Release();
    lpTable = nullptr;
    lpTableData = nullptr;
    lpConfig = nullptr;
  }
  // The sheet's objects go first, while the mutex is still held and the profile section they were
  // given still exists.
  ~ConfigRun() {
    ReleaseSheet();
    if (hMutex) {
      if (fMutexOwned) ReleaseMutex(hMutex);
      CloseHandle(hMutex);
    }
    MAPIFreeBuffer(lpEntries);
    if (lpProfSect) lpProfSect->Release();
  }

  // Step 6: the sheet over the entries; on success the entries are what
  // the sheet's object holds afterwards.
  HRESULT ShowSheet() {
    HRESULT hr = S_OK;
    if (hMutex == nullptr) {
      hMutex = CreateMutex(nullptr, FALSE, kConfigMutexName);
      if (hMutex == nullptr) {
        hr = HRESULT_FROM_WIN32(static_cast<LONG>(::GetLastError()));
        TracePrintf(__FILE__, __LINE__, 0, "CreateMutex() failed, hResult = %lx\n", Hr32(hr));
        return hr;
      }
    }
    if (!fMutexOwned) {
      const DWORD wait = WaitForSingleObject(hMutex, kSheetWaitMs);
      // An abandoned mutex also passes to the waiting thread, so it counts as taken. After any
      // other result the thread does not own it and must not release it.
      if (wait != WAIT_OBJECT_0 && wait != WAIT_ABANDONED) {
        MessageBoxShow("**ERROR**", "in use!", MB_ICONINFORMATION);
        return MAPI_E_BUSY;
      }
      fMutexOwned = true;
    }
    ReleaseSheet();
    lpConfig = new (std::nothrow) CConfigProp(hInstance, lpMAPISup, lpProfSect);
    if (lpConfig == nullptr) {
      TracePrintf(__FILE__, __LINE__, 0, "can't create CConfig Object!\n");
      return E_OUTOFMEMORY;
    }
    if (FAILED(hr = lpConfig->Init())) {
      // No reference has been taken at this point, so the object is ended by Destroy. From AddRef
      // on, ReleaseSheet gives back the one reference.
      lpConfig->Destroy();
      lpConfig = nullptr;
      TracePrintf(__FILE__, __LINE__, 0, "Init() failed, hResult = %lx\n", Hr32(hr));
      return hr;
    }
    lpConfig->AddRef();
    if (FAILED(hr = lpConfig->SetProps(kProfileEntryCount, lpEntries, nullptr))) {
      TracePrintf(__FILE__, __LINE__, 0, "SetProps() failed, hResult = %lx\n", Hr32(hr));
      return hr;
    }
    // Cleared as well as freed, so that an error before GetProps leaves the destructor nothing to
    // free a second time.
    MAPIFreeBuffer(lpEntries);
    lpEntries = nullptr;
    SetConfigEditable(FALSE);
    if (FAILED(hr = BuildPropDTable(hInstance, &lpTable, &lpTableData))) {
      TracePrintf(__FILE__, __LINE__, 0, "BuildPropDTable() failed, hResult = %lx\n", Hr32(hr));
      return hr;
    }
    TracePrintf(__FILE__, __LINE__, 2, "display propsheet..\n");
    hr = lpMAPISup->DoConfigPropsheet(ulUIParam, 0, const_cast<char*>("Fax Server Properties"), lpTable, lpConfig,
                                      0);
    if (FAILED(hr)) {
      TracePrintf(__FILE__, __LINE__, 0, "DoConfigPropsheet() failed, hResult = %lx\n", Hr32(hr));
      return hr;
    }
    ULONG count = 0;
    // Puts a new array in lpEntries. Pointers to the old one are dead after a sheet, which is why
    // DoConfig's loop goes through run.lpEntries.
    if (FAILED(hr = lpConfig->GetProps(ProfileEntryTags(), 0, &count, &lpEntries))) {
      TracePrintf(__FILE__, __LINE__, 0, "GetProps() failed, hResult = %lx\n", Hr32(hr));
      return hr;
    }
    return S_OK;
  }
};

// Steps 7 and 8.
HRESULT FillRecord(const SPropValue* entries, ConfigData* lpData) {
  // The trace level and file come from the record, so they can be applied only once it is filled;
  // the build line after them then goes to the configured trace.
  if (HRESULT hr = FillConfigData(entries, lpData); FAILED(hr)) return hr;
  TraceSetLevel(static_cast<int>(lpData->lTraceLevel));
  TraceOpenFile(lpData->szTraceFile);
  SetPropTrace(lpData->fTraceProps);
  TracePrintf(__FILE__, __LINE__, 0, "%s\n", kBuildLine);
  // An environment variable of this name overrides the default class IPM.Note for the messages.
  if (const char* messageClass = std::getenv("PR_MESSAGE_CLASS")) {
    TracePrintf(__FILE__, __LINE__, 2, "PR_MESSAGE_CLASS=%s\n", messageClass);
    // strncpy writes no terminator when the value has 80 characters or more, so the next line sets
    // one: a value of 100 characters is cut to its first 80.
    std::strncpy(lpData->szMessageClass, messageClass, kMessageClassChars);
    lpData->szMessageClass[kMessageClassChars] = '\0';
  } else {
    std::strcpy(lpData->szMessageClass, "IPM.Note");
  }
  TracePrintf(__FILE__, __LINE__, 2, "lpData->szMessageClass=%s\n", lpData->szMessageClass);
  return S_OK;
}

}  // namespace

HRESULT DoConfig(HINSTANCE hInstance, ULONG ulUIParam, BOOL fUI, LPMAPISUP lpMAPISup, ConfigData* lpData,
                 CSession** ppSession, LPSPropValue lpMergeProps, ULONG cMergeProps,
                 LPPROVIDERADMIN lpProviderAdmin) {
  HRESULT hr = S_OK;
  TRACE_FUNC("DoConfig", &hr);
  if (ppSession) *ppSession = nullptr;
  // Matched by ResumePropTrace below. The work between them is in a lambda so that its returns
  // cannot skip the resume.
  SuspendPropTrace();
  {
    // The block ends before the message box at the end, so the mutex and the profile section are
    // already released while the box is open.
    ConfigRun run;
    run.hInstance = hInstance;
    run.ulUIParam = ulUIParam;
    run.lpMAPISup = lpMAPISup;
    hr = [&]() -> HRESULT {
      HRESULT step = S_OK;
      if (lpProviderAdmin) {
        TracePrintf(__FILE__, __LINE__, 2, "with lpAdmin..\n");
        if (FAILED(step = lpProviderAdmin->OpenProfileSection(nullptr, nullptr, MAPI_MODIFY, &run.lpProfSect))) {
          TracePrintf(__FILE__, __LINE__, 0, "OpenProfileSection() failed, hResult = %lx\n", Hr32(step));
          return step;
        }
      } else {
        TracePrintf(__FILE__, __LINE__, 2, "without lpAdmin..\n");
        if (FAILED(step = OpenServiceProfile(lpMAPISup, MAPI_MODIFY, &run.lpProfSect))) {
          TracePrintf(__FILE__, __LINE__, 0, "OpenServiceProfile() failed, hResult = %lx\n", Hr32(step));
          return step;
        }
      }
      ULONG count = 0;
      if (FAILED(step = run.lpProfSect->GetProps(ProfileEntryTags(), 0, &count, &run.lpEntries))) {
        TracePrintf(__FILE__, __LINE__, 0, "GetProps() failed, hResult = %lx\n", Hr32(step));
        return step;
      }
      LPSPropValue entries = run.lpEntries;
      // The order sets the precedence: merged values replace the profile's, defaults fill what is
      // still missing, and the preset overrides both. A merged transport of 2 survives the
      // defaults but becomes 0 under the preset.
      if (lpMergeProps && cMergeProps) Merge(entries, lpMergeProps, cMergeProps);
      for (const EntryDefault& d : kDefaults)
        if (!Present(entries, d.entry)) entries[d.entry] = d.value;
      SetBrandPreset(std::strcmp(LS("ProdID"), kBrandName) == 0);
      if (BrandPreset()) {
        // The host is the installation's; without it the profile's stays.
        run.brandHost = BrandServerHost();
        if (!run.brandHost.empty()) entries[kEntryServer] = TextValue(PR_ZT_SERVER, run.brandHost.c_str());
        entries[kEntryIncomingCopy] = BooleanValue(PR_ZT_INCOMING_COPY, true);
        entries[kEntryIncomingDelete] = BooleanValue(PR_ZT_INCOMING_DELETE, false);
        entries[kEntryOutgoingReport] = BooleanValue(PR_ZT_OUTGOING_REPORT, true);
        entries[kEntryOutgoingDelete] = BooleanValue(PR_ZT_OUTGOING_DELETE, false);
        entries[kEntryTransport] = LongValue(PR_ZT_TRANSPORT, 0);
      }
      // Without a session to open, the sheet is the purpose of the call and comes first. When one
      // is wanted, it appears only after a login has failed.
      if (ppSession == nullptr && fUI && FAILED(step = run.ShowSheet())) return step;
      // Each round fills the record from the current entries and tries to log in; a failure shows
      // the sheet, and its values go into the next round. The loop ends with a session, with an
      // error from the record or the sheet, or at the first failed login when no UI is allowed.
      for (;;) {
        if (FAILED(step = FillRecord(run.lpEntries, lpData))) return step;
        if (ppSession == nullptr) break;
        const bool fMultiple = Present(run.lpEntries, kEntryProfileName) &&
                               std::strcmp(run.lpEntries[kEntryProfileName].Value.lpszA, kMultipleLoginProfile) == 0;
        // The id stored by an earlier run is handed to the login, or 0 when there is none.
        const LONG lStored = Present(run.lpEntries, kEntryLoginId) ? run.lpEntries[kEntryLoginId].Value.l : 0;
        step = GetSessionObj(reinterpret_cast<void*>(static_cast<std::uintptr_t>(ulUIParam)), fUI, lpMAPISup,
                             lpData->szServer, lpData->szUser, lpData->szPassword, fMultiple, lStored,
                             lpData->lTransport, ppSession);
        if (SUCCEEDED(step)) {
          // Goes to the profile with the other entries below, where the next run finds it as
          // lStored.
          run.lpEntries[kEntryLoginId] = LongValue(PR_ZT_LOGIN_ID, (*ppSession)->GetLoginId());
          break;
        }
        *ppSession = nullptr;
        if (!fUI) return step;
        if (FAILED(step = run.ShowSheet())) return step;
      }
      // SetProps passes over a slot tagged PR_NULL, so the profile name is read from the section
      // but not written back.
      run.lpEntries[kEntryProfileName].ulPropTag = PR_NULL;
      if (FAILED(step = run.lpProfSect->SetProps(kProfileEntryCount, run.lpEntries, nullptr))) {
        TracePrintf(__FILE__, __LINE__, 0, "SetProps() failed, hResult = %lx\n", Hr32(step));
        return step;
      }
      return S_OK;
    }();
  }
  ResumePropTrace();
  // A failure with a session in hand means that the login worked but writing the profile section
  // did not. The caller then gets the error and a null session. The message box is for failures
  // without a session, and just when UI is allowed.
  if (FAILED(hr) && ppSession && *ppSession) {
    // Nobody holds it yet: one reference of our own ends it.
    (*ppSession)->AddRef();
    (*ppSession)->Release();
    *ppSession = nullptr;
  } else if (FAILED(hr) && ppSession && *ppSession == nullptr && fUI)
    MessageBoxShow(LS("LabelTitle"), LS("LabelQuitWarning"), MB_ICONERROR | MB_SETFOREGROUND);
  return hr;
}
