// PrepareRecips: the properties MAPI asks for of the recipients that belong
// to this provider, each recipient's own properties after them.
#include "common/trace/trace.h"
#include "mapi/providers/ab_logon.h"
#include "mapi/providers/library_state.h"
#include "mapi/providers/trace_aids.h"
#include "mapi/providers/validate_parameters.h"

namespace {

// Fills in the properties MAPI asks for on recipients whose entry ids are this provider's. For
// each one, PrepareRecips opens the object through the logon's own OpenEntry, reads the asked tags
// with GetProps and passes the answer to MergeRecipient, which replaces the entry's value array.
// Recipients without an id, with an empty one or with a foreign one stay as they are. The first
// failure ends the call; entries merged before it keep their new values.
bool Requested(LPSPropTagArray tags, ULONG tag) {
  for (ULONG i = 0; i < tags->cValues; ++i)
    if (tags->aulPropTag[i] == tag) return true;
  return false;
}

// The recipient's new values: the requested ones (from the object, else the
// recipient's own, else a PT_ERROR placeholder), then its others.
HRESULT MergeRecipient(LPSPropTagArray tags, const SPropValue* objectProps, ADRENTRY* entry) {
  // An upper bound, since the recipient's values for requested tags are not repeated. With 3 tags
  // and 5 own values, 2 of them requested, 8 slots are allocated and 3 + 3 = 6 used.
  const ULONG total = tags->cValues + entry->cValues;
  LPSPropValue merged = nullptr;
  HRESULT hr = gAllocBuff(static_cast<ULONG>(total * sizeof(SPropValue)), reinterpret_cast<LPVOID*>(&merged));
  if (FAILED(hr)) {
    TracePrintf(__FILE__, __LINE__, 0, "can't alloc new props, hResult = %lx", Hr32(hr));
    return hr;
  }
  for (ULONG i = 0; i < total; ++i) merged[i] = SPropValue{PROP_TAG(PT_ERROR, 0), 0, {}};
  for (ULONG j = 0; j < tags->cValues; ++j) {
    const ULONG tag = tags->aulPropTag[j];
    // GetProps answers tag by tag in the order asked, so index j fits both arrays. A tag the
    // object lacks comes back with type PT_ERROR, no longer equals tag, and the recipient's own
    // value is looked up instead.
    LPSPropValue from = objectProps[j].ulPropTag == tag ? const_cast<LPSPropValue>(&objectProps[j])
                                                        : PpropFindProp(entry->rgPropVals, entry->cValues, tag);
    if (from == nullptr) continue;
    // gAllocMore ties strings and binaries to merged, so one gFreeBuff frees the lot.
    if (FAILED(hr = PropCopyMore(&merged[j], from, gAllocMore, merged))) {
      TracePrintf(__FILE__, __LINE__, 0, "PropCopyMore() failed, hResult = %lx", Hr32(hr));
      gFreeBuff(merged);
      return hr;
    }
  }
  ULONG count = tags->cValues;
  for (ULONG i = 0; i < entry->cValues; ++i) {
    if (Requested(tags, entry->rgPropVals[i].ulPropTag)) continue;
    if (FAILED(hr = PropCopyMore(&merged[count], &entry->rgPropVals[i], gAllocMore, merged))) {
      TracePrintf(__FILE__, __LINE__, 0, "PropCopyMore() failed, hResult = %lx", Hr32(hr));
      gFreeBuff(merged);
      return hr;
    }
    ++count;
  }
  // Freed after the last copy, because sources may point into it; a failure above leaves the
  // recipient unchanged.
  gFreeBuff(entry->rgPropVals);
  entry->rgPropVals = merged;
  entry->cValues = count;
  return S_OK;
}

}  // namespace

HRESULT CABLogon::PrepareRecips(ULONG ulFlags, LPSPropTagArray lpPropTagArray, LPADRLIST lpRecipList) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CABLogon::PrepareRecips", &hr);
  if (FAILED(hr = ValidateParameters(zt::mapi::Method::IABLogon_PrepareRecips, ulFlags, lpRecipList))) return hr;
  if (lpPropTagArray == nullptr || lpPropTagArray->cValues == 0) {
    TracePrintf(__FILE__, __LINE__, 3, "nothing to do");
    return hr;
  }
  for (ULONG i = 0; i < lpRecipList->cEntries; ++i) {
    ADRENTRY* entry = &lpRecipList->aEntries[i];
    // eid points into the values that MergeRecipient frees, so it must not be used after that
    // call.
    const SPropValue* eid = PpropFindProp(entry->rgPropVals, entry->cValues, PR_ENTRYID);
    // An empty id would name the root: no recipient of ours.
    if (eid == nullptr || eid->Value.bin.cb == 0 ||
        CheckEID(eid->Value.bin.cb, reinterpret_cast<LPENTRYID>(eid->Value.bin.lpb)) == FOREIGN_EID) {
      TracePrintf(__FILE__, __LINE__, 3, "foreign");
      continue;
    }
    DumpTagArray(lpPropTagArray);
    ULONG type = 0;
    LPUNKNOWN unknown = nullptr;
    // The cache-only flag of this call is no flag of OpenEntry's.
    hr = OpenEntry(eid->Value.bin.cb, reinterpret_cast<LPENTRYID>(eid->Value.bin.lpb), &IID_IMAPIProp, 0, &type,
                   &unknown);
    if (FAILED(hr)) {
      TracePrintf(__FILE__, __LINE__, 0, "OpenEntry() failed, hResult = %lx", Hr32(hr));
      return hr;
    }
    LPMAPIPROP object = nullptr;
    hr = unknown->QueryInterface(IID_IMAPIProp, reinterpret_cast<void**>(&object));
    unknown->Release();
    if (FAILED(hr)) {
      TracePrintf(__FILE__, __LINE__, 0, "QueryInterface() failed, hResult = %lx", Hr32(hr));
      return hr;
    }
    ULONG count = 0;
    LPSPropValue props = nullptr;
    // Missing tags make GetProps return MAPI_W_ERRORS_RETURNED, a success code, so the merge still
    // runs.
    hr = object->GetProps(lpPropTagArray, 0, &count, &props);
    if (FAILED(hr)) {
      TracePrintf(__FILE__, __LINE__, 0, "GetProps() failed, hResult = %lx", Hr32(hr));
      object->Release();
      return hr;
    }
    hr = MergeRecipient(lpPropTagArray, props, entry);
    gFreeBuff(props);
    object->Release();
    if (FAILED(hr)) return hr;
  }
  return hr = S_OK;
}
