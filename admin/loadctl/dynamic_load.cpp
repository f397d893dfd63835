/*
 * Holds the loader control's state and carries it to and from a stream, a property bag or a
 * storage. The container puts a list view handle, which registers the control for that list;
 * LoadData then requests a load for it with the current load count. The extent and the load count
 * are what is saved: InitNew sets their defaults, and the Load methods replace them. dirty_ links
 * these paths, as changing a saved value raises it, while initialising, loading or a clearing save
 * drops it.
 */
#include "admin/loadctl/dynamic_load.h"

#include <array>

#include "admin/loadctl/list_view_hook.h"
#include "platform/mapi/storage.h"

namespace zt::loadctl {
namespace {

// The step through uint32_t stops sign extension: -1 becomes 0xFFFFFFFF, not a pointer with all 64
// bits set.
zt::ui::HWND HandleOf(LONG value) {
  // Handles travel as 32-bit longs through the interface.
  return reinterpret_cast<zt::ui::HWND>(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(value)));
}

// Writes the low byte first on any machine, so 0x01020304 is stored as 04 03 02 01. GetU32 is the
// inverse.
void PutU32(BYTE* at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<BYTE>(v >> (8 * i));
}

// Reads four bytes in every case, so a shorter value must be padded with zeros, as Load does.
std::uint32_t GetU32(const BYTE* at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(at[i]) << (8 * i);
  return v;
}

// Reads exactly size bytes or fails: a short stream is a refused stream.
bool ReadExactly(IStream* stream, BYTE* into, ULONG size) {
  ULONG read = 0;
  return SUCCEEDED(stream->Read(into, size, &read)) && read == size;
}

// The integer variant types a stored ItemsLoadCount may carry, with their size.
struct StoredInteger {
  // size is the number of value bytes that follow the type in the stream; is_signed tells Load
  // whether to extend the sign of a short value.
  VARTYPE vt;
  ULONG size;
  bool is_signed;
};
constexpr StoredInteger kStoredIntegers[] = {
    {VT_I4, 4, true}, {VT_INT, 4, true}, {VT_UI4, 4, false}, {VT_UINT, 4, false},
    {VT_I2, 2, true}, {VT_UI2, 2, false}, {VT_I1, 1, true},  {VT_UI1, 1, false},
};

// Null means a type that cannot be a count; Load refuses the stream then.
const StoredInteger* StoredIntegerOf(VARTYPE vt) {
  for (const StoredInteger& s : kStoredIntegers)
    if (s.vt == vt) return &s;
  return nullptr;
}

// The names of the property map, in its order.
constexpr const OLECHAR* kCxName = u"_cx";
constexpr const OLECHAR* kCyName = u"_cy";
constexpr const OLECHAR* kLoadCountName = u"ItemsLoadCount";

// One value of the bag as a long; S_FALSE when the bag lacks it.
HRESULT ReadLong(IPropertyBag* bag, const OLECHAR* name, IErrorLog* log, LONG* value) {
  VARIANT v;
  VariantInit(&v);
  // Any failed read counts as a missing value. The caller's number stays as it was, and S_FALSE
  // passes the FAILED test in Load.
  if (FAILED(bag->Read(name, &v, log))) return S_FALSE;
  VARIANT as_long;
  VariantInit(&as_long);
  // Lets a bag that stores text work too: "20" becomes 20. v may own a string and is cleared on
  // both outcomes; a VT_I4 owns nothing, so as_long needs no clearing.
  HRESULT hr = VariantChangeType(&as_long, &v, 0, VT_I4);
  VariantClear(&v);
  if (FAILED(hr)) return E_FAIL;
  *value = as_long.lVal;
  return S_OK;
}

HRESULT WriteLong(IPropertyBag* bag, const OLECHAR* name, LONG value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return bag->Write(name, &v);
}

}  // namespace

// put_ListViewHandle passed this object's address to RegisterListView, so the address must be
// withdrawn before the object is gone.
DynamicLoad::~DynamicLoad() { ForgetControl(this); }

HRESULT DynamicLoad::put_ListViewHandle(LONG newVal) {
  // The handle is not among the saved values, so dirty_ is left alone.
  list_view_handle_ = newVal;
  RegisterListView(HandleOf(newVal), this);
  return S_OK;
}

HRESULT DynamicLoad::get_ItemsLoadCount(LONG* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = items_load_count_;
  return S_OK;
}

// The container redraws the control (at design time it shows it); no
// property-change notification goes out, the control has no sink for one.
HRESULT DynamicLoad::put_ItemsLoadCount(LONG newVal) {
  items_load_count_ = newVal;
  dirty_ = true;
  ViewChanged();
  return S_OK;
}

HRESULT DynamicLoad::get_EndItems(LONG* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = end_items_;
  return S_OK;
}

HRESULT DynamicLoad::put_EndItems(LONG newVal) {
  end_items_ = newVal;
  dirty_ = true;
  return S_OK;
}

HRESULT DynamicLoad::get_ItemsToLoad(LONG* pVal) {
  if (!pVal) return E_POINTER;
  *pVal = items_to_load_;
  return S_OK;
}

// Returns S_OK whether or not a request went out.
HRESULT DynamicLoad::LoadData() {
  // Before a handle is put there is no list to ask.
  if (list_view_handle_ != 0) RequestLoad(HandleOf(list_view_handle_), items_load_count_);
  return S_OK;
}

HRESULT DynamicLoad::GetClassID(CLSID* pClassID) {
  if (!pClassID) return E_POINTER;
  *pClassID = CLSID_DynamicLoad;
  return S_OK;
}

// Both results are success codes, so callers must compare with S_OK and not use SUCCEEDED.
HRESULT DynamicLoad::IsDirty() { return dirty_ ? S_OK : S_FALSE; }

// The stream holds version, cx and cy of four bytes each, a two-byte type, then the count in that
// type's size. The members are assigned only after everything was read, so a failed load keeps the
// former state.
HRESULT DynamicLoad::Load(IStream* pStm) {
  if (!pStm) return E_POINTER;
  std::array<BYTE, 14> head{};
  // The version is judged before the rest is read: an equal or lower one is accepted, a higher one
  // refused.
  if (!ReadExactly(pStm, head.data(), 4) || GetU32(head.data()) > kStreamVersion) return E_FAIL;
  if (!ReadExactly(pStm, head.data() + 4, 10)) return E_FAIL;
  const auto vt = static_cast<VARTYPE>(head[12] | (head[13] << 8));
  const StoredInteger* stored = StoredIntegerOf(vt);
  if (!stored) return E_FAIL;
  // The zeros fill the bytes that a one- or two-byte value does not supply.
  BYTE value[4] = {};
  if (!ReadExactly(pStm, value, stored->size)) return E_FAIL;
  std::uint32_t raw = GetU32(value);
  LONG count;
  if (stored->is_signed && stored->size < 4) {
    // Extends the sign of a short value. The VT_I2 bytes FE FF give raw 65534; with sign 32768 the
    // XOR gives 32766, and 32766 - 32768 = -2.
    const std::uint32_t sign = 1u << (8 * stored->size - 1);
    count = static_cast<LONG>(static_cast<std::int64_t>(raw ^ sign) - static_cast<std::int64_t>(sign));
  } else {
    count = static_cast<LONG>(raw);
  }
  cx_ = GetU32(head.data() + 4);
  cy_ = GetU32(head.data() + 8);
  items_load_count_ = count;
  dirty_ = false;
  return S_OK;
}

// Writes the layout that Load reads, with the count as VT_I4 whatever type it was loaded from.
HRESULT DynamicLoad::Save(IStream* pStm, BOOL fClearDirty) {
  if (!pStm) return E_POINTER;
  BYTE out[kStreamSize] = {};
  PutU32(out, kStreamVersion);
  PutU32(out + 4, cx_);
  PutU32(out + 8, cy_);
  out[12] = VT_I4;
  out[13] = 0;
  PutU32(out + 14, static_cast<std::uint32_t>(items_load_count_));
  ULONG written = 0;
  HRESULT hr = pStm->Write(out, kStreamSize, &written);
  if (FAILED(hr)) return hr;
  // A write may report success and still fall short; that counts as a failure, and dirty_ stays
  // set.
  if (written != kStreamSize) return STG_E_MEDIUMFULL;
  if (fClearDirty) dirty_ = false;
  return S_OK;
}

HRESULT DynamicLoad::GetSizeMax(ULARGE_INTEGER* pCbSize) {
  if (!pCbSize) return E_POINTER;
  pCbSize->QuadPart = kStreamSize;
  return S_OK;
}

HRESULT DynamicLoad::InitNew() {
  cx_ = cy_ = kDefaultExtent;
  items_load_count_ = kDefaultLoadCount;
  // Defaults alone give the container nothing to save.
  dirty_ = false;
  return S_OK;
}

HRESULT DynamicLoad::Load(IPropertyBag* pPropBag, IErrorLog* pErrorLog) {
  if (!pPropBag) return E_POINTER;
  // A value the bag lacks keeps its default; one that is not a number
  // refuses the whole bag and changes nothing.
  LONG cx = static_cast<LONG>(cx_), cy = static_cast<LONG>(cy_), count = items_load_count_;
  for (auto [name, value] : {std::pair{kCxName, &cx}, std::pair{kCyName, &cy}, std::pair{kLoadCountName, &count}})
    if (FAILED(ReadLong(pPropBag, name, pErrorLog, value))) return E_FAIL;
  cx_ = static_cast<std::uint32_t>(cx);
  cy_ = static_cast<std::uint32_t>(cy);
  items_load_count_ = count;
  dirty_ = false;
  return S_OK;
}

HRESULT DynamicLoad::Save(IPropertyBag* pPropBag, BOOL fClearDirty, BOOL) {
  if (!pPropBag) return E_POINTER;
  // Stops at the first failed write, so the bag may hold only some of the values then, and dirty_
  // stays set.
  HRESULT hr = WriteLong(pPropBag, kCxName, static_cast<LONG>(cx_));
  if (SUCCEEDED(hr)) hr = WriteLong(pPropBag, kCyName, static_cast<LONG>(cy_));
  if (SUCCEEDED(hr)) hr = WriteLong(pPropBag, kLoadCountName, items_load_count_);
  if (FAILED(hr)) return hr;
  if (fClearDirty) dirty_ = false;
  return S_OK;
}

// ---------------------------------------------------------------- storage

HRESULT DynamicLoad::InitNew(IStorage* pStg) {
  if (!pStg) return E_POINTER;
  return InitNew();
}

HRESULT DynamicLoad::Load(IStorage* pStg) {
  if (!pStg) return E_POINTER;
  zt::com::ComPtr<IStream> stream;
  HRESULT hr = pStg->OpenStream(kContentsStream, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.Put());
  if (FAILED(hr)) return hr;
  // From here the storage follows the stream format and its all-or-nothing rule.
  return Load(stream.Get());
}

HRESULT DynamicLoad::Save(IStorage* pStgSave, BOOL) {
  if (!pStgSave) return E_POINTER;
  zt::com::ComPtr<IStream> stream;
  // STGM_CREATE replaces a stream left by an earlier save, so saving again into the same storage
  // works.
  HRESULT hr = pStgSave->CreateStream(kContentsStream, STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, 0, 0,
                                      stream.Put());
  if (FAILED(hr)) return hr;
  return Save(stream.Get(), TRUE);
}

// The state lives in the object, not in the storage: nothing to hand back.
HRESULT DynamicLoad::SaveCompleted(IStorage*) { return S_OK; }
HRESULT DynamicLoad::HandsOffStorage() { return S_OK; }

}  // namespace zt::loadctl
