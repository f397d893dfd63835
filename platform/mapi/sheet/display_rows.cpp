/*
 * Decodes the rows of a display table into pages with their controls. All rows are fetched at
 * once, then a single pass opens a page at each page row and appends every other row to the page
 * opened last. The structures and strings sit packed in one binary per row, and both are checked
 * against its length before they are read. The first bad row ends the pass and leaves the caller
 * an empty list, not a partial one.
 */
#include "platform/mapi/sheet/display_rows.h"

#include <cstring>

#include "platform/mapi/mapi_memory.h"
#include "platform/mapi/property_tags.h"

namespace zt::mapi {
namespace {

// These are indices into a row's values, so they must keep the order of the tags in
// ReadDisplayPages; kColumns is their count.
enum Column { kType, kFlags, kStructure, kId, kColumns };

// The fixed structure from the binary; false when the binary is shorter.
template <class T>
bool Fixed(const SBinary& bin, T* out) {
  // Bytes after the structure are allowed, since the strings follow there. The copy avoids reading
  // through a pointer that may not be aligned for T.
  if (bin.lpb == nullptr || bin.cb < sizeof(T)) return false;
  std::memcpy(out, bin.lpb, sizeof(T));
  return true;
}

// The string whose offset the word holds, read within the binary.
bool StringAt(const SBinary& bin, ULONG offset, std::string* out) {
  // Offsets count from the start of the binary. With cb 20, offset 12 reads at most 8 bytes even
  // without a terminator, and offset 20 is refused. Fixed has to run first, because it is what
  // rejects a null lpb.
  if (offset >= bin.cb) return false;
  const char* start = reinterpret_cast<const char*>(bin.lpb) + offset;
  out->assign(start, strnlen(start, bin.cb - offset));
  return true;
}

bool ReadControl(ULONG type, const SBinary& bin, DisplayControl* c) {
  c->type = type;
  switch (type) {
    case DTCT_LABEL: {
      DTBLLABEL label;
      return Fixed(bin, &label) && StringAt(bin, label.ulbLpszLabelName, &c->label);
    }
    case DTCT_GROUPBOX: {
      DTBLGROUPBOX group;
      return Fixed(bin, &group) && StringAt(bin, group.ulbLpszLabel, &c->label);
    }
    case DTCT_CHECKBOX:
      return Fixed(bin, &c->check) && StringAt(bin, c->check.ulbLpszLabel, &c->label);
    case DTCT_RADIOBUTTON:
      return Fixed(bin, &c->radio) && StringAt(bin, c->radio.ulbLpszLabel, &c->label);
    case DTCT_BUTTON:
      return Fixed(bin, &c->button) && StringAt(bin, c->button.ulbLpszLabel, &c->label);
    case DTCT_EDIT:
      return Fixed(bin, &c->edit) && StringAt(bin, c->edit.ulbLpszCharsAllowed, &c->filter);
    case DTCT_DDLBX:
      // A drop-down list has no string to read here; the page fills it from a table it opens
      // itself.
      return Fixed(bin, &c->list);
    default:
      return false;
  }
}

}  // namespace

HRESULT ReadDisplayPages(LPMAPITABLE table, std::vector<DisplayPage>* pages) {
  pages->clear();
  SizedSPropTagArray(kColumns, columns) = {kColumns,
                                           {PR_CONTROL_TYPE, PR_CONTROL_FLAGS, PR_CONTROL_STRUCTURE, PR_CONTROL_ID}};
  LPSRowSet rows = nullptr;
  HRESULT hr = HrQueryAllRows(table, reinterpret_cast<LPSPropTagArray>(&columns), nullptr, nullptr, 0, &rows);
  if (FAILED(hr)) return hr;
  for (ULONG i = 0; SUCCEEDED(hr) && i < rows->cRows; ++i) {
    const SPropValue* v = rows->aRow[i].lpProps;
    DisplayControlId id{};
    // A property the row lacks comes back with a PT_ERROR tag, so comparing the whole tag also
    // catches missing values. The flags column is left out of the test because it may be missing.
    if (rows->aRow[i].cValues != kColumns || v[kType].ulPropTag != PR_CONTROL_TYPE ||
        v[kStructure].ulPropTag != PR_CONTROL_STRUCTURE || v[kId].ulPropTag != PR_CONTROL_ID ||
        !ReadControlId(v[kId].Value.bin, &id)) {
      hr = MAPI_E_INVALID_PARAMETER;
      break;
    }
    const SBinary& structure = v[kStructure].Value.bin;
    if (v[kType].Value.ul == DTCT_PAGE) {
      DTBLPAGE fixed;
      DisplayPage page;
      page.module = id.module;
      page.templateId = id.templateId;
      if (!Fixed(structure, &fixed) || !StringAt(structure, fixed.ulbLpszLabel, &page.caption)) {
        hr = MAPI_E_INVALID_PARAMETER;
        break;
      }
      pages->push_back(std::move(page));
      continue;
    }
    DisplayControl control;
    // Missing flags count as 0, which leaves DT_EDITABLE unset and makes the control read-only on
    // the page.
    control.flags = v[kFlags].ulPropTag == PR_CONTROL_FLAGS ? v[kFlags].Value.ul : 0;
    control.itemId = id.itemId;
    if (pages->empty() || !ReadControl(v[kType].Value.ul, structure, &control)) {
      hr = MAPI_E_INVALID_PARAMETER;
      break;
    }
    pages->back().controls.push_back(std::move(control));
  }
  // Captions and labels are copies by now, so nothing in pages points into the rows freed here.
  FreeProws(rows);
  if (FAILED(hr)) pages->clear();
  return hr;
}

}  // namespace zt::mapi
