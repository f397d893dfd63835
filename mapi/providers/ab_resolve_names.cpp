// Name resolution of the containers: a recipient typed as a fax number
// (digits, then anything) becomes a one-off of address type "FAX"; the
// telebooks are not searched.
#include <string>
#include <vector>

#include "common/trace/trace.h"
#include "mapi/providers/ab_container.h"
#include "mapi/providers/library_state.h"
#include "mapi/providers/trace_aids.h"
#include "mapi/providers/validate_parameters.h"
#include "platform/mapi/property_util.h"

namespace {

// Turns recipients typed as fax numbers into resolved one-off addresses. ResolveNames takes the
// unresolved entries of the list one by one, SplitFaxNumber divides the display name into number
// and name, and ResolveOne has the support object create and open the one-off and merges its
// properties into the entry. An entry is flagged MAPI_RESOLVED after its values have been
// replaced; one that does not fit or fails keeps its flag, and the loop goes on.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

// Leading digits go to number; the first other character starts the name, and later digits belong
// to it. "555 Lee2" gives number "555" and name " Lee2", blank included. A text that does not
// begin with a digit, or has an @ anywhere, is refused, as is an empty one. On false the parts may
// be half filled: "12a@b" leaves "12" and "a".
bool SplitFaxNumber(const std::string& displayName, std::string* number, std::string* name) {
  number->clear();
  name->clear();
  // The parts had fixed buffers: a longer name is no number to dial.
  if (displayName.size() > kMaxResolveChars) return false;
  bool inName = false, digitSeen = false;
  for (char c : displayName) {
    if (c == '@') return false;
    if (IsDigit(c)) {
      (inName ? name : number)->push_back(c);
      digitSeen = true;
    } else if (IsBlank(c) && inName) {
      name->push_back(c);
    } else {
      if (!digitSeen) return false;
      inName = true;
      name->push_back(c);
    }
  }
  return digitSeen;
}

HRESULT CABContainer::ResolveOne(LPSPropTagArray lpPropTagArray, ULONG ulFlags, ADRENTRY* entry,
                                 const std::string& number, const std::string& name) {
  ULONG cbEntryID = 0;
  LPENTRYID lpEntryID = nullptr;
  HRESULT hr = m_lpSupport->CreateOneOff(const_cast<LPSTR>(name.c_str()), const_cast<LPSTR>("FAX"),
                                         const_cast<LPSTR>(number.c_str()), 0, &cbEntryID, &lpEntryID);
  if (FAILED(hr)) {
    TracePrintf(__FILE__, __LINE__, 1, "CreateOneOff() failed, hResult = %lx", Hr32(hr));
    return hr;
  }
  ULONG type = 0;
  LPUNKNOWN unknown = nullptr;
  hr = m_lpSupport->OpenEntry(cbEntryID, lpEntryID, &IID_IMAPIProp, 0, &type, &unknown);
  gFreeBuff(lpEntryID);
  if (FAILED(hr)) {
    TracePrintf(__FILE__, __LINE__, 1, "OpenEntry() failed, hResult = %lx", Hr32(hr));
    return hr;
  }
  LPMAPIPROP oneOff = static_cast<LPMAPIPROP>(unknown);
  ULONG cRead = 0;
  LPSPropValue read = nullptr;
  hr = oneOff->GetProps(lpPropTagArray, ulFlags, &cRead, &read);
  oneOff->Release();
  if (FAILED(hr)) {
    TracePrintf(__FILE__, __LINE__, 1, "GetProps() failed, hResult = %lx", Hr32(hr));
    return hr;
  }
  // What the one-off has of the asked tags, then the entry's other values.
  std::vector<const SPropValue*> merged;
  // GetProps marks a tag the one-off lacks with PT_ERROR; dropping it lets the entry's own value
  // for that tag, if there is one, stay.
  for (ULONG i = 0; i < cRead; ++i)
    if (PROP_TYPE(read[i].ulPropTag) != PT_ERROR) merged.push_back(&read[i]);
  const size_t fromOneOff = merged.size();
  // Say the one-off gave 3 values and the entry has 5, 2 of them with the same tags: merged ends
  // with 3 + 3 = 6.
  for (ULONG i = 0; i < entry->cValues; ++i) {
    bool taken = false;
    for (size_t j = 0; j < fromOneOff && !taken; ++j) taken = merged[j]->ulPropTag == entry->rgPropVals[i].ulPropTag;
    if (!taken) merged.push_back(&entry->rgPropVals[i]);
  }
  LPVOID block = nullptr;
  // The merged list can be empty; one slot is then allocated rather than none.
  if (FAILED(hr = gAllocBuff(static_cast<ULONG>((merged.size() ? merged.size() : 1) * sizeof(SPropValue)), &block))) {
    TracePrintf(__FILE__, __LINE__, 1, "gAllocBuff() failed, hResult = %lx", Hr32(hr));
    gFreeBuff(read);
    return hr;
  }
  LPSPropValue values = static_cast<LPSPropValue>(block);
  // The sources lie in read and in the entry's old array, so both must last until these copies are
  // done.
  for (size_t i = 0; i < merged.size() && SUCCEEDED(hr); ++i)
    hr = PropCopyMore(&values[i], const_cast<LPSPropValue>(merged[i]), gAllocMore, values);
  gFreeBuff(read);
  if (FAILED(hr)) {
    TracePrintf(__FILE__, __LINE__, 1, "PropCopyMore() failed, hResult = %lx", Hr32(hr));
    gFreeBuff(values);
    return hr;
  }
  gFreeBuff(entry->rgPropVals);
  entry->rgPropVals = values;
  entry->cValues = static_cast<ULONG>(merged.size());
  return S_OK;
}

HRESULT CABContainer::ResolveNames(LPSPropTagArray lpPropTagArray, ULONG ulFlags, LPADRLIST lpAdrList,
                                   LPFlagList lpFlagList) {
  HRESULT hr = S_OK;
  TRACE_FUNC("CABContainer::ResolveNames", &hr);
  if (FAILED(hr = ValidateParameters(zt::mapi::Method::IABContainer_ResolveNames, ulFlags, lpAdrList, lpFlagList)))
    return hr;
  // The two lists are parallel: ulFlag[i] belongs to aEntries[i], so unequal counts cannot be
  // matched up.
  if (lpFlagList->cFlags != lpAdrList->cEntries) {
    TracePrintf(__FILE__, __LINE__, 0, "%s:bad parameter!\n", "IABContainer_ResolveNames");
    return hr = E_INVALIDARG;
  }
  for (ULONG i = 0; i < lpAdrList->cEntries; ++i) {
    if (lpFlagList->ulFlag[i] != MAPI_UNRESOLVED) continue;
    ADRENTRY& entry = lpAdrList->aEntries[i];
    if (entry.rgPropVals == nullptr) continue;
    const char* displayName = nullptr;
    for (ULONG v = 0; v < entry.cValues && displayName == nullptr; ++v)
      if (entry.rgPropVals[v].ulPropTag == PR_DISPLAY_NAME) displayName = entry.rgPropVals[v].Value.lpszA;
    if (displayName == nullptr) continue;
    std::string number, name;
    if (!SplitFaxNumber(displayName, &number, &name)) continue;
    // A bare number such as 5551234 leaves name empty and serves as its own display name.
    if (name.empty()) name = number;
    TracePrintf(__FILE__, __LINE__, 2, "resolve for %s", displayName);
    if (SUCCEEDED(ResolveOne(lpPropTagArray, ulFlags, &entry, number, name))) lpFlagList->ulFlag[i] = MAPI_RESOLVED;
  }
  return hr;
}
