/*
 * Turns arrays of page and control descriptions into a MAPI table with one row per control.
 * BuildDisplayTable creates the table data, FillTable walks the pages and matches each control
 * with the page's dialog template, StructureOf packs the control's structure and strings into one
 * block, and AddRow hands the finished row to the table data. The first control that fails ends
 * the build, and the rows added so far go with the table data. ReadControlId is the way back, from
 * a row's stored identifier to the module, template and item it names.
 */
#include "platform/mapi/display_table.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/mapi/property_tags.h"
#include "platform/ui/resources/resource_file.h"

namespace zt::mapi {
namespace {

namespace res = zt::ui::res;

// These double as indexes into kDisplayColumns and into a row's values, so both lists must keep
// the same order; kColumns is their count.
enum Column { kRowId, kType, kFlags, kStructure, kId, kX, kY, kWidth, kHeight, kColumns };

SizedSPropTagArray(kColumns, kDisplayColumns) = {
    kColumns,
    {PR_ROWID, PR_CONTROL_TYPE, PR_CONTROL_FLAGS, PR_CONTROL_STRUCTURE, PR_CONTROL_ID, PR_XPOS, PR_YPOS, PR_DELTAX,
     PR_DELTAY}};

// The bytes of PR_CONTROL_ID.
struct StoredControlId {
  // Lets ReadControlId tell these identifiers from other binaries of the same size.
  char mark[4];
  DisplayControlId id;
};
constexpr char kIdMark[4] = {'D', 'T', 'I', 'D'};

// A control's structure with its strings behind it: each string's offset
// is written into the word that names it. Strings are added in the order
// given, so the label, which callers replace later, goes last.
class Structure {
 public:
  // The structure's bytes go in first, so a position in bytes_ is also the offset from the start
  // of the structure.
  template <class T>
  explicit Structure(const T& fixed) : bytes_(reinterpret_cast<const char*>(&fixed), sizeof fixed) {}
  // The word is counted in ULONGs, and the offset is taken before the text is appended. With
  // 4-byte ULONGs a page structure has 16 bytes: its empty component lands at 16 and takes one
  // byte, so the label starts at 17.
  void AddString(size_t word, const std::string& text) {
    const auto offset = static_cast<ULONG>(bytes_.size());
    std::memcpy(bytes_.data() + word * sizeof(ULONG), &offset, sizeof offset);
    bytes_.append(text).push_back('\0');
  }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// The fixed structure of the control with its strings; false for a type
// that is not built here.
bool StructureOf(const DTCTL& control, const std::string& label, std::string* out) {
  // Fits only structures whose first word is the label's offset, as it is in the five types that
  // use it below.
  const auto with_label = [&](const auto& fixed) {
    Structure s(fixed);
    s.AddString(0, label);
    *out = s.Bytes();
    return true;
  };
  switch (control.ulCtlType) {
    case DTCT_LABEL:
      return with_label(*control.ctl.lplabel);
    case DTCT_CHECKBOX:
      return with_label(*control.ctl.lpcheckbox);
    case DTCT_GROUPBOX:
      return with_label(*control.ctl.lpgroupbox);
    case DTCT_BUTTON:
      return with_label(*control.ctl.lpbutton);
    case DTCT_RADIOBUTTON:
      return with_label(*control.ctl.lpradiobutton);
    case DTCT_PAGE: {
      Structure s(*control.ctl.lppage);
      s.AddString(2, "");  // the component: help files are not shown here
      s.AddString(0, label);
      *out = s.Bytes();
      return true;
    }
    case DTCT_EDIT: {
      Structure s(*control.ctl.lpedit);
      s.AddString(0, control.lpszFilter ? control.lpszFilter : "*");
      *out = s.Bytes();
      return true;
    }
    // This structure has no string offsets, so its fixed bytes are the whole value.
    case DTCT_DDLBX:
      *out = Structure(*control.ctl.lpddlbx).Bytes();
      return true;
    default:
      return false;
  }
}

// Pages must name their template by number; a string name gives null. Once the name has passed
// that test *id is set, even if no template is found. The result points into the module's
// resources and is not the caller's to free.
const res::DialogTemplate* PageTemplate(HINSTANCE module, const DTPAGE& page, ULONG* id) {
  if (!IS_INTRESOURCE(page.lpszResourceName)) return nullptr;
  *id = static_cast<ULONG>(reinterpret_cast<std::uintptr_t>(page.lpszResourceName));
  const res::ResourceFile* resources = res::LibraryResources(module);
  if (resources == nullptr) return nullptr;
  auto it = resources->dialogs.find(static_cast<int>(*id));
  return it == resources->dialogs.end() ? nullptr : &it->second;
}

HRESULT AddRow(LPTABLEDATA data, LPALLOCATEBUFFER allocate, LPALLOCATEMORE more, LPFREEBUFFER free,
               ULONG row, const DTCTL& control, const std::string& structure, const StoredControlId& id,
               const res::ControlTemplate& place) {
  LPSPropValue values = nullptr;
  // The one base block of the row: the binaries are chained to it through more, so a single free
  // releases everything on each path.
  HRESULT hr = allocate(sizeof(SPropValue) * kColumns, reinterpret_cast<LPVOID*>(&values));
  if (FAILED(hr)) return hr;
  std::memset(values, 0, sizeof(SPropValue) * kColumns);
  for (ULONG i = 0; i < kColumns; ++i) values[i].ulPropTag = kDisplayColumns.aulPropTag[i];
  values[kRowId].Value.l = static_cast<LONG>(row);
  values[kType].Value.l = static_cast<LONG>(control.ulCtlType);
  values[kFlags].Value.l = static_cast<LONG>(control.ulCtlFlags);
  values[kX].Value.l = place.x;
  values[kY].Value.l = place.y;
  values[kWidth].Value.l = place.cx;
  values[kHeight].Value.l = place.cy;
  const struct {
    Column column;
    const void* bytes;
    size_t size;
  } binaries[] = {{kStructure, structure.data(), structure.size()}, {kId, &id, sizeof id}};
  for (const auto& b : binaries) {
    LPVOID copy = nullptr;
    // A failed allocation leaves hr failed, which skips HrModifyRow and still reaches the free
    // below.
    if (FAILED(hr = more(static_cast<ULONG>(b.size), values, &copy))) break;
    std::memcpy(copy, b.bytes, b.size);
    values[b.column].Value.bin = {static_cast<ULONG>(b.size), static_cast<LPBYTE>(copy)};
  }
  if (SUCCEEDED(hr)) {
    SRow entry{0, kColumns, values};
    hr = data->HrModifyRow(&entry);
  }
  // The table data must have its own copy of the row by now, since these values go away whether or
  // not it was added.
  free(values);
  return hr;
}

HRESULT FillTable(LPTABLEDATA data, LPALLOCATEBUFFER allocate, LPALLOCATEMORE more, LPFREEBUFFER free,
                  HINSTANCE module, UINT cPages, LPDTPAGE pages) {
  // Counts on across pages, because PR_ROWID is the table's index and a repeated number would
  // replace an earlier row. Pages of 3 and 2 controls get rows 0 to 2 and 3 to 4.
  ULONG row = 0;
  for (UINT p = 0; p < cPages; ++p) {
    const DTPAGE& page = pages[p];
    ULONG template_id = 0;
    const res::DialogTemplate* t = PageTemplate(module, page, &template_id);
    if (t == nullptr) return MAPI_E_NOT_FOUND;
    if (page.cctl && page.lpctl == nullptr) return MAPI_E_INVALID_PARAMETER;
    for (ULONG c = 0; c < page.cctl; ++c) {
      const DTCTL& control = page.lpctl[c];
      // All structure pointers share this union, so one test covers whichever of them StructureOf
      // follows.
      if (control.ctl.lpv == nullptr) return MAPI_E_INVALID_PARAMETER;
      // A page takes its caption and size from the template and keeps the default position. A
      // control the template does not have keeps the defaults throughout, and where an id occurs
      // twice the last one wins.
      res::ControlTemplate place;
      if (control.ulCtlType == DTCT_PAGE) {
        place.text = t->caption;
        place.cx = t->cx;
        place.cy = t->cy;
      } else {
        for (const res::ControlTemplate& candidate : t->controls)
          if (candidate.id == static_cast<int>(control.ulItemID)) place = candidate;
      }
      std::string structure;
      if (!StructureOf(control, place.text, &structure)) return MAPI_E_NO_SUPPORT;
      // Zeroed first because AddRow stores the whole object byte for byte, with any padding.
      StoredControlId id{};
      std::memcpy(id.mark, kIdMark, sizeof kIdMark);
      id.id = {module, template_id, control.ulItemID};
      if (HRESULT hr = AddRow(data, allocate, more, free, row++, control, structure, id, place); FAILED(hr))
        return hr;
    }
  }
  return S_OK;
}

}  // namespace

// The size must match exactly before anything is read. The bytes are copied out because the binary
// need not be aligned for the structure, and *id is written only on success.
bool ReadControlId(const SBinary& bin, DisplayControlId* id) {
  StoredControlId stored;
  if (bin.lpb == nullptr || bin.cb != sizeof stored) return false;
  std::memcpy(&stored, bin.lpb, sizeof stored);
  if (std::memcmp(stored.mark, kIdMark, sizeof kIdMark) != 0) return false;
  *id = stored.id;
  return true;
}

}  // namespace zt::mapi

HRESULT BuildDisplayTable(LPALLOCATEBUFFER lpAllocateBuffer, LPALLOCATEMORE lpAllocateMore,
                          LPFREEBUFFER lpFreeBuffer, LPMALLOC, HINSTANCE hInstance, UINT cPages, LPDTPAGE lpPage,
                          ULONG ulFlags, LPMAPITABLE* lppTable, LPTABLEDATA* lppTblData) {
  if (lppTable == nullptr || lpAllocateBuffer == nullptr || lpAllocateMore == nullptr || lpFreeBuffer == nullptr ||
      (cPages && lpPage == nullptr))
    return MAPI_E_INVALID_PARAMETER;
  *lppTable = nullptr;
  // Both outputs are cleared before the later checks, so a failure from here on does not leave the
  // caller's old pointers in them.
  if (lppTblData) *lppTblData = nullptr;
  if (ulFlags & MAPI_UNICODE) return MAPI_E_BAD_CHARWIDTH;
  LPTABLEDATA data = nullptr;
  HRESULT hr = CreateTable(&IID_IMAPITableData, lpAllocateBuffer, lpAllocateMore, lpFreeBuffer, nullptr,
                           TBLTYPE_DYNAMIC, PR_ROWID,
                           reinterpret_cast<LPSPropTagArray>(&zt::mapi::kDisplayColumns), &data);
  if (FAILED(hr)) return hr;
  hr = zt::mapi::FillTable(data, lpAllocateBuffer, lpAllocateMore, lpFreeBuffer, hInstance, cPages, lpPage);
  if (SUCCEEDED(hr)) hr = data->HrGetView(nullptr, nullptr, 0, lppTable);
  if (FAILED(hr)) {
    // Gives up the table data together with the rows already in it; *lppTblData has not been set
    // yet.
    data->Release();
    return hr;
  }
  // The reference from CreateTable passes to a caller that asked for the table data; otherwise it
  // is released here and the caller gets the view alone.
  if (lppTblData)
    *lppTblData = data;
  else
    data->Release();
  return S_OK;
}
