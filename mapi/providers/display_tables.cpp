/*
 * Builds MAPI display tables and replaces the catalog keys in their control labels by the
 * catalog's texts. BuildDisplayTable yields the table and the table data behind it; PatchLabels
 * then walks that data row by row, lets AddLabel rebuild the control structure of rows that carry
 * a label, and writes each row back. The new structure is chained to the row's memory, so a row
 * must be written back before it is freed. All memory comes from the allocators in the library
 * state, which must be set beforehand.
 */
#include "mapi/providers/display_tables.h"

#include <cstring>
#include <string>

#include "common/catalog/lang.h"
#include "common/trace/trace.h"
#include "mapi/providers/library_state.h"
#include "mapi/providers/trace_aids.h"
#include "platform/mapi/property_tags.h"
#include "platform/mapi/property_util.h"

namespace {

// Control types whose structure carries a label in its first word.
bool HasLabel(ULONG type) {
  switch (type) {
    case DTCT_LABEL:
    case DTCT_CHECKBOX:
    case DTCT_GROUPBOX:
    case DTCT_BUTTON:
    case DTCT_PAGE:
    case DTCT_RADIOBUTTON:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The loop ends at a match alone, so the id must be in the array.
LPDTCTL FindDTCTL(LPDTCTL lpControls, ULONG ulItemID) {
  LPDTCTL control = lpControls;
  while (control->ulItemID != ulItemID) ++control;
  return control;
}

HRESULT MyBuildDisplayTable(HINSTANCE hInstance, UINT cPages, LPDTPAGE lpPages, ULONG ulFlags,
                            LPMAPITABLE* lppTable, LPTABLEDATA* lppTableData) {
  *lppTable = nullptr;
  LPTABLEDATA data = nullptr;
  HRESULT hr = BuildDisplayTable(gAllocBuff, gAllocMore, gFreeBuff, nullptr, hInstance, cPages, lpPages, ulFlags,
                                 lppTable, &data);
  if (FAILED(hr)) {
    TracePrintf(__FILE__, __LINE__, 0, "BuildDisplayTable() failed, hResult = %lx\n", Hr32(hr));
    return hr;
  }
  PatchLabels(data);
  // A caller that takes the table data takes over this reference and has to release it.
  if (lppTableData)
    *lppTableData = data;
  else
    data->Release();
  return hr;
}

void PatchLabels(LPTABLEDATA lpTableData) {
  for (ULONG index = 0;; ++index) {
    LPSRow row = nullptr;
    HRESULT hr = lpTableData->HrEnumRow(index, &row);
    if (FAILED(hr)) {
      TracePrintf(__FILE__, __LINE__, 1, "HrEnumRow() failed, hResult = %lx\n", Hr32(hr));
      return;
    }
    // Success with a null row is how HrEnumRow reports the end.
    if (row == nullptr) return;
    const SPropValue* type = PpropFindProp(row->lpProps, row->cValues, PR_CONTROL_TYPE);
    if (type != nullptr && HasLabel(type->Value.ul)) AddLabel(lpTableData, row, 0);
    hr = lpTableData->HrModifyRow(row);
    gFreeBuff(row);
    if (FAILED(hr)) {
      TracePrintf(__FILE__, __LINE__, 1, "HrModifyRow() failed, hResult = %lx\n", Hr32(hr));
      return;
    }
  }
}

void AddLabel(LPTABLEDATA, LPSRow lpRow, int iSlot) {
  LPSPropValue structure = PpropFindProp(lpRow->lpProps, lpRow->cValues, PR_CONTROL_STRUCTURE);
  if (structure == nullptr || iSlot < 0) return;
  const SBinary& bin = structure->Value.bin;
  // For slot 0 this is 4, and the offset is read from bytes 0 to 3.
  const size_t word_end = (static_cast<size_t>(iSlot) + 1) * sizeof(ULONG);
  ULONG offset = 0;
  if (bin.lpb == nullptr || bin.cb < word_end) {
    TracePrintf(__FILE__, __LINE__, 1, "control structure of %lu bytes has no word %d\n",
                static_cast<unsigned long>(bin.cb), iSlot);
    return;
  }
  std::memcpy(&offset, bin.lpb + word_end - sizeof(ULONG), sizeof offset);
  // The offset comes from the structure itself: only one inside it is used.
  if (offset >= bin.cb) {
    TracePrintf(__FILE__, __LINE__, 1, "label offset %lu outside the control structure of %lu bytes\n",
                static_cast<unsigned long>(offset), static_cast<unsigned long>(bin.cb));
    return;
  }
  const char* start = reinterpret_cast<const char*>(bin.lpb) + offset;
  // The length is bounded by the structure's end, in case the string has no terminator.
  const std::string key(start, strnlen(start, bin.cb - offset));
  const char* text = LS(key.c_str());
  const size_t length = std::strlen(text);
  // An offset of 8 and a text of 6 characters give 15 bytes, the terminator included. Everything
  // from the offset on is replaced, which is why the label has to come last.
  const size_t size = offset + length + 1;
  LPVOID copy = nullptr;
  HRESULT hr = gAllocMore(static_cast<ULONG>(size), lpRow, &copy);
  if (FAILED(hr)) {
    TracePrintf(__FILE__, __LINE__, 1, "gAllocMore() failed, hResult = %lx\n", Hr32(hr));
    return;
  }
  auto* bytes = static_cast<BYTE*>(copy);
  std::memcpy(bytes, bin.lpb, offset);
  std::memcpy(bytes + offset, text, length + 1);
  structure->Value.bin = {static_cast<ULONG>(size), bytes};
}
