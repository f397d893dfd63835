/*
 * Holds an object's properties in memory, keyed by identifier, each as its own deep copy made with
 * the MAPI allocator. Arrays handed to callers are single MAPI allocations, with further blocks
 * chained to the first, so one MAPIFreeBuffer releases them. The public calls take a recursive
 * mutex, which lets CopyTo call back into the same bag when it is also the destination.
 * Object-wide and per-property rights are checked in SetProps, DeleteProps and OpenStream, while
 * Put and Remove skip them. A property stream works on its own copy and puts the bytes back on
 * Commit or when it is destroyed.
 */
#include "platform/mapi/property_bag.h"

#include <algorithm>
#include <cstring>

#include "platform/com/ansi.h"
#include "platform/mapi/memory_stream.h"
#include "platform/mapi/property_util.h"
#include "platform/mapi/stream_base.h"

namespace zt::mapi {
namespace {

// The multi-value flag is ignored, so arrays of strings count as well.
bool IsStringType(ULONG type) {
  ULONG base = type & ~MV_FLAG;
  return base == PT_STRING8 || base == PT_UNICODE;
}

// The string type a caller gets by default: 8-bit, or UTF-16 with MAPI_UNICODE.
ULONG DefaultType(ULONG stored, ULONG flags) {
  if (!IsStringType(stored)) return stored;
  ULONG base = (flags & MAPI_UNICODE) ? PT_UNICODE : PT_STRING8;
  return base | (stored & MV_FLAG);
}

// Keeps the identifier, so the caller can still tell which property failed: tag 0x3001001F becomes
// 0x3001000A with the code in err.
SPropValue ErrorValue(ULONG tag, SCODE sc) {
  SPropValue v{};
  v.ulPropTag = CHANGE_PROP_TYPE(tag, PT_ERROR);
  v.Value.err = sc;
  return v;
}

// The allocator takes a 32-bit size, so a larger request is refused before the cast could truncate
// it. The block starts a new allocation to which MAPIAllocateMore can attach others.
template <class T>
HRESULT AllocArray(size_t count, T** out) {
  *out = nullptr;
  size_t bytes = sizeof(T) * count;
  if (bytes > 0xFFFFFFFFu) return MAPI_E_NOT_ENOUGH_MEMORY;
  void* block = nullptr;
  HRESULT hr = MAPIAllocateBuffer(static_cast<ULONG>(bytes), &block);
  if (FAILED(hr)) return hr;
  *out = static_cast<T*>(block);
  return S_OK;
}

// A stream on a copy of one property; written bytes go back into the bag.
class PropertyStream final : public StreamBase {
 public:
  // Takes over the caller's reference on inner and adds one on owner. The bag is not counted
  // itself, so the reference on owner is what keeps bag_ valid.
  PropertyStream(PropertyBag* bag, IUnknown* owner, ULONG tag, bool writable, IStream* inner)
      : bag_(bag), owner_(owner), tag_(tag), writable_(writable), inner_(inner) {
    owner_->AddRef();
  }

  HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override { return inner_->Read(pv, cb, pcbRead); }
  HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) override {
    if (pcbWritten) *pcbWritten = 0;
    if (!writable_) return STG_E_ACCESSDENIED;
    // Set before the write is tried, so a write that fails part of the way is still carried back
    // to the bag.
    dirty_ = true;
    return inner_->Write(pv, cb, pcbWritten);
  }
  HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* pos) override {
    return inner_->Seek(move, origin, pos);
  }
  HRESULT SetSize(ULARGE_INTEGER size) override {
    if (!writable_) return STG_E_ACCESSDENIED;
    dirty_ = true;
    return inner_->SetSize(size);
  }
  HRESULT Commit(DWORD) override { return WriteBack(); }
  HRESULT Stat(STATSTG* stat, DWORD flags) override {
    HRESULT hr = inner_->Stat(stat, flags);
    // The memory stream underneath does not know about the property's rights, so its mode is
    // replaced by the one this stream was opened with.
    if (SUCCEEDED(hr)) stat->grfMode = writable_ ? STGM_READWRITE : STGM_READ;
    return hr;
  }

 private:
  ~PropertyStream() override {
    // Has to come first: it reads from inner_ and stores into bag_, and releasing owner_ may
    // destroy the bag. Its result cannot be returned from here, so a caller who needs to know
    // calls Commit before the last Release.
    WriteBack();
    inner_->Release();
    owner_->Release();
  }

  // Reads the whole inner stream and stores it as one property value. Does nothing for a read-only
  // stream or when nothing has changed since the last successful write-back.
  HRESULT WriteBack() {
    if (!writable_ || !dirty_) return S_OK;
    STATSTG stat{};
    HRESULT hr = inner_->Stat(&stat, STATFLAG_NONAME);
    if (FAILED(hr)) return hr;
    // The limit also keeps size + 2 below from overflowing 32 bits.
    if (stat.cbSize.QuadPart > 0x7FFFFFFFu) return STG_E_MEDIUMFULL;
    ULONG size = static_cast<ULONG>(stat.cbSize.QuadPart);
    std::vector<BYTE> bytes(size + 2, 0);  // room for a terminator
    ULARGE_INTEGER here{};
    LARGE_INTEGER zero{};
    // Notes the client's position and returns to it after reading, even when the read failed, so
    // that a Commit in the middle of writing does not move the stream.
    inner_->Seek(zero, STREAM_SEEK_CUR, &here);
    inner_->Seek(zero, STREAM_SEEK_SET, nullptr);
    ULONG got = 0;
    hr = inner_->Read(bytes.data(), size, &got);
    LARGE_INTEGER back{};
    back.QuadPart = static_cast<LONGLONG>(here.QuadPart);
    inner_->Seek(back, STREAM_SEEK_SET, nullptr);
    if (FAILED(hr)) return hr;
    SPropValue value{};
    value.ulPropTag = tag_;
    std::u16string wide;
    switch (PROP_TYPE(tag_)) {
      case PT_BINARY: value.Value.bin = SBinary{got, bytes.data()}; break;
      // Needs no length: the zero bytes after the data end the string. Text with a zero inside is
      // therefore stored up to that zero.
      case PT_STRING8: value.Value.lpszA = reinterpret_cast<char*>(bytes.data()); break;
      // Just PT_UNICODE gets here, because OpenStream admits three types. Half a code unit at the
      // end is dropped: 5 bytes make 2 units.
      default:
        wide.assign(got / 2, u'\0');
        std::memcpy(wide.data(), bytes.data(), wide.size() * 2);
        value.Value.lpszW = wide.data();
        break;
    }
    // Put makes its own copy, so bytes and wide may go away afterwards. Rights were checked when
    // the stream was opened and are not checked again.
    hr = bag_->Put(value);
    // After a failure the stream stays dirty, so a later Commit or the destructor tries again.
    if (SUCCEEDED(hr)) dirty_ = false;
    return hr;
  }

  PropertyBag* bag_;
  IUnknown* owner_;
  ULONG tag_;
  bool writable_;
  bool dirty_ = false;
  IStream* inner_;
};

}  // namespace

// No problems means a null array, not an empty one, so callers test the pointer first. The caller
// frees the result.
HRESULT MakeProblems(const std::vector<SPropProblem>& problems, LPSPropProblemArray* out) {
  *out = nullptr;
  if (problems.empty()) return S_OK;
  void* block = nullptr;
  HRESULT hr = MAPIAllocateBuffer(static_cast<ULONG>(CbNewSPropProblemArray(
                                      static_cast<ULONG>(problems.size()))),
                                  &block);
  if (FAILED(hr)) return hr;
  auto* array = static_cast<LPSPropProblemArray>(block);
  array->cProblem = static_cast<ULONG>(problems.size());
  std::copy(problems.begin(), problems.end(), array->aProblem);
  *out = array;
  return S_OK;
}

// Unlike MakeProblems, an empty list still gives a real array, with cValues 0.
HRESULT MakeTagArray(const std::vector<ULONG>& tags, LPSPropTagArray* out) {
  *out = nullptr;
  void* block = nullptr;
  HRESULT hr =
      MAPIAllocateBuffer(static_cast<ULONG>(CbNewSPropTagArray(static_cast<ULONG>(tags.size()))), &block);
  if (FAILED(hr)) return hr;
  auto* array = static_cast<LPSPropTagArray>(block);
  array->cValues = static_cast<ULONG>(tags.size());
  std::copy(tags.begin(), tags.end(), array->aulPropTag);
  *out = array;
  return S_OK;
}

// A null array counts as an empty list, which lets CopyTo pass an absent exclude list straight
// through.
std::vector<ULONG> TagsOf(const SPropTagArray* tags) {
  if (tags == nullptr) return {};
  return std::vector<ULONG>(tags->aulPropTag, tags->aulPropTag + tags->cValues);
}

PropertyBag::~PropertyBag() {
  // Each value was duplicated into an allocation of its own, and the bag is its owner.
  for (auto& [id, item] : items_) MAPIFreeBuffer(item.value);
}

// Properties without an entry are writable and clean. Reading does not add an entry, so the map
// holds just what was set or changed.
ULONG PropertyBag::AccessOf(ULONG propId) const {
  auto it = access_.find(propId);
  return it == access_.end() ? (IPROP_READWRITE | IPROP_CLEAN) : it->second;
}

// Both levels must allow writing: the whole object and this property.
bool PropertyBag::Writable(ULONG propId) {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  return objectAccess_ == IPROP_READWRITE && (AccessOf(propId) & IPROP_READWRITE);
}

// The caller must hold mutex_. Items are keyed by identifier without the type, so storing
// 0x3001001E replaces 0x3001001F.
HRESULT PropertyBag::PutLocked(const SPropValue& value) {
  LPSPropValue copy = nullptr;
  // Duplicated before the old value is freed, so a failed copy leaves the stored value in place,
  // and a value that points into the old one can still be read.
  HRESULT hr = ScDupPropset(1, const_cast<LPSPropValue>(&value), MAPIAllocateBuffer, &copy);
  if (FAILED(hr)) return hr;
  Item& item = items_[PROP_ID(value.ulPropTag)];
  MAPIFreeBuffer(item.value);
  item.value = copy;
  ULONG& access = access_[PROP_ID(value.ulPropTag)];
  // A new entry starts at 0, which lacks the read-only bit and so becomes writable and dirty. An
  // existing read-only mark survives the change.
  access = ((access & IPROP_READONLY) ? IPROP_READONLY : IPROP_READWRITE) | IPROP_DIRTY;
  return S_OK;
}

// For the object's own code: stores without looking at rights, so read-only properties can be
// filled in too.
HRESULT PropertyBag::Put(const SPropValue& value) {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  return PutLocked(value);
}

// Skips the rights check as well. The entry in access_ stays, so a property stored again under
// this identifier gets its earlier rights back.
void PropertyBag::Remove(ULONG propId) {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  auto it = items_.find(propId);
  if (it == items_.end()) return;
  MAPIFreeBuffer(it->second.value);
  items_.erase(it);
}

bool PropertyBag::Has(ULONG propId) {
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  return items_.count(propId) != 0;
}

HRESULT PropertyBag::Snapshot(ULONG* count, LPSPropValue* values) {
  return GetProps(nullptr, 0, count, values);
}

// Results line up with the request: slot i answers tag i, and count equals the number asked for
// even when some are missing. Missing ones hold a PT_ERROR value and turn the result into
// MAPI_W_ERRORS_RETURNED, which is a success code, so callers have to look at each slot's type.
HRESULT PropertyBag::GetProps(LPSPropTagArray tags, ULONG flags, ULONG* count,
                              LPSPropValue* values) {
  if (count == nullptr || values == nullptr) return MAPI_E_INVALID_PARAMETER;
  *count = 0;
  *values = nullptr;
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  std::vector<ULONG> wanted;
  if (tags == nullptr) {
    // No tag list means every property in the bag, with strings in the flavour the flags ask for.
    for (auto& [id, item] : items_) wanted.push_back(DefaultType(PROP_TYPE(item.value->ulPropTag), flags) | (id << 16));
  } else {
    wanted = TagsOf(tags);
  }
  LPSPropValue out = nullptr;
  HRESULT hr = AllocArray(wanted.size(), &out);
  if (FAILED(hr)) return hr;
  bool errors = false;
  for (size_t i = 0; i < wanted.size(); ++i) {
    ULONG tag = wanted[i];
    auto it = items_.find(PROP_ID(tag));
    if (it == items_.end()) {
      out[i] = ErrorValue(tag, MAPI_E_NOT_FOUND);
      errors = true;
      continue;
    }
    const SPropValue& stored = *it->second.value;
    ULONG have = PROP_TYPE(stored.ulPropTag);
    // PT_UNSPECIFIED accepts whatever type is stored; an explicit string type overrides
    // MAPI_UNICODE.
    ULONG want = PROP_TYPE(tag) == PT_UNSPECIFIED ? DefaultType(have, flags) : PROP_TYPE(tag);
    // Conversion is offered between 8-bit and UTF-16 text alone, and not between a single string
    // and an array. Asking for PT_LONG when PT_I2 is stored therefore counts as not found.
    bool convertible = want == have || (IsStringType(want) && IsStringType(have) &&
                                        (want & MV_FLAG) == (have & MV_FLAG));
    if (!convertible) {
      out[i] = ErrorValue(tag, MAPI_E_NOT_FOUND);
      errors = true;
      continue;
    }
    // Memory for the value is chained to out, so the caller frees everything with one call, as the
    // error path below does.
    hr = ConvertStringProp(stored, want, &out[i], MAPIAllocateMore, out);
    if (FAILED(hr)) {
      MAPIFreeBuffer(out);
      return hr;
    }
  }
  *count = static_cast<ULONG>(wanted.size());
  *values = out;
  return errors ? MAPI_W_ERRORS_RETURNED : S_OK;
}

// Reports strings as 8-bit or UTF-16 by flags, not by how they are stored, so the tags can be
// handed back to GetProps as they are.
HRESULT PropertyBag::GetPropList(ULONG flags, LPSPropTagArray* tags) {
  if (tags == nullptr) return MAPI_E_INVALID_PARAMETER;
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  std::vector<ULONG> list;
  for (auto& [id, item] : items_) list.push_back(DefaultType(PROP_TYPE(item.value->ulPropTag), flags) | (id << 16));
  return MakeTagArray(list, tags);
}

// A bad property does not stop the others: it is noted with its index and the loop goes on. The
// call as a whole fails for bad arguments, a read-only object or lack of memory.
HRESULT PropertyBag::SetProps(ULONG count, LPSPropValue values, LPSPropProblemArray* problems) {
  if (problems) *problems = nullptr;
  if (count > 0 && values == nullptr) return MAPI_E_INVALID_PARAMETER;
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  if (objectAccess_ != IPROP_READWRITE) return MAPI_E_NO_ACCESS;
  std::vector<SPropProblem> found;
  for (ULONG i = 0; i < count; ++i) {
    const SPropValue& v = values[i];
    ULONG type = PROP_TYPE(v.ulPropTag), id = PROP_ID(v.ulPropTag);
    if (type == PT_NULL || type == PT_ERROR) continue;  // nothing to store
    SCODE sc = S_OK;
    // The first reason that applies is reported, so a reserved identifier wins over a bad type,
    // and a bad type over missing rights.
    if (id == PROP_ID_NULL || id == PROP_ID_INVALID) sc = MAPI_E_INVALID_PARAMETER;
    else if (!FIsStorableType(type) || type == PT_OBJECT) sc = MAPI_E_INVALID_TYPE;
    else if (AccessOf(id) & IPROP_READONLY) sc = MAPI_E_NO_ACCESS;
    if (sc == S_OK) {
      HRESULT hr = PutLocked(v);
      // Lack of memory ends the call at once; properties stored before this one stay stored.
      if (hr == MAPI_E_NOT_ENOUGH_MEMORY) return hr;
      sc = hr;
    }
    if (sc != S_OK) found.push_back(SPropProblem{i, v.ulPropTag, sc});
  }
  // Without a problem pointer the refusals are not reported, and the result is S_OK.
  return problems ? MakeProblems(found, problems) : S_OK;
}

// Matches by identifier, so the type in a tag does not matter. Deleting a property that is not
// there is no problem, but a read-only one is reported even when absent, because rights are looked
// at first.
HRESULT PropertyBag::DeleteProps(LPSPropTagArray tags, LPSPropProblemArray* problems) {
  if (problems) *problems = nullptr;
  if (tags == nullptr) return MAPI_E_INVALID_PARAMETER;
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  if (objectAccess_ != IPROP_READWRITE) return MAPI_E_NO_ACCESS;
  std::vector<SPropProblem> found;
  for (ULONG i = 0; i < tags->cValues; ++i) {
    ULONG id = PROP_ID(tags->aulPropTag[i]);
    if (AccessOf(id) & IPROP_READONLY) {
      found.push_back(SPropProblem{i, tags->aulPropTag[i], MAPI_E_NO_ACCESS});
      continue;
    }
    auto it = items_.find(id);
    if (it == items_.end()) continue;
    MAPIFreeBuffer(it->second.value);
    items_.erase(it);
  }
  return problems ? MakeProblems(found, problems) : S_OK;
}

// Compares the set GUID and the kind before the number or text, so the same number in two sets
// gives two different names.
const PropertyBag::Named* PropertyBag::FindNamed(const MAPINAMEID& name) const {
  if (name.lpguid == nullptr) return nullptr;
  for (const Named& n : named_) {
    if (!IsEqualGUID(n.guid, *name.lpguid) || n.kind != name.ulKind) continue;
    if (n.kind == MNID_ID && n.lid == name.Kind.lID) return &n;
    if (n.kind == MNID_STRING && name.Kind.lpwstrName &&
        n.name == std::u16string(name.Kind.lpwstrName))
      return &n;
  }
  return nullptr;
}

const PropertyBag::Named* PropertyBag::NamedById(ULONG id) const {
  for (const Named& n : named_)
    if (n.id == id) return &n;
  return nullptr;
}

// Position i of the result answers name i. Unknown names get a new identifier when MAPI_CREATE is
// given; otherwise their slot is PT_ERROR with identifier 0, that is 0x0000000A, and the result is
// a warning.
HRESULT PropertyBag::GetIDsFromNames(ULONG count, LPMAPINAMEID* names, ULONG flags,
                                     LPSPropTagArray* tags) {
  if (tags == nullptr) return MAPI_E_INVALID_PARAMETER;
  *tags = nullptr;
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  std::vector<ULONG> out;
  if (count == 0 || names == nullptr) {  // every name known
    for (const Named& n : named_) out.push_back(PROP_TAG(PT_UNSPECIFIED, n.id));
    return MakeTagArray(out, tags);
  }
  bool errors = false;
  for (ULONG i = 0; i < count; ++i) {
    const MAPINAMEID* name = names[i];
    if (name == nullptr || name->lpguid == nullptr ||
        (name->ulKind != MNID_ID && name->ulKind != MNID_STRING) ||
        (name->ulKind == MNID_STRING && name->Kind.lpwstrName == nullptr)) {
      // A malformed name still fills its slot, or the later answers would shift.
      out.push_back(PROP_TAG(PT_ERROR, PROP_ID_NULL));
      errors = true;
      continue;
    }
    const Named* known = FindNamed(*name);
    // Identifiers are handed out in ascending order and not reused here. Once 0xFFFE is taken,
    // further new names fail as unknown.
    if (known == nullptr && (flags & MAPI_CREATE) && nextNamedId_ <= MAX_NAMED_PROP_ID) {
      Named n{*name->lpguid, name->ulKind, name->ulKind == MNID_ID ? name->Kind.lID : 0,
              name->ulKind == MNID_STRING ? std::u16string(name->Kind.lpwstrName) : u"",
              nextNamedId_++};
      named_.push_back(n);
      known = &named_.back();
    }
    if (known == nullptr) {
      out.push_back(PROP_TAG(PT_ERROR, PROP_ID_NULL));
      errors = true;
    } else {
      out.push_back(PROP_TAG(PT_UNSPECIFIED, known->id));
    }
  }
  HRESULT hr = MakeTagArray(out, tags);
  return FAILED(hr) ? hr : (errors ? MAPI_W_ERRORS_RETURNED : S_OK);
}

// A null *tags asks for every name, limited to set when one is given, and receives the matching
// tags. Otherwise *tags is read as the list to look up.
HRESULT PropertyBag::GetNamesFromIDs(LPSPropTagArray* tags, LPGUID set, ULONG, ULONG* count,
                                     LPMAPINAMEID** names) {
  if (tags == nullptr || count == nullptr || names == nullptr) return MAPI_E_INVALID_PARAMETER;
  *count = 0;
  *names = nullptr;
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  std::vector<ULONG> ids;
  bool all = *tags == nullptr;
  if (all) {
    for (const Named& n : named_)
      if (set == nullptr || IsEqualGUID(n.guid, *set)) ids.push_back(PROP_TAG(PT_UNSPECIFIED, n.id));
    HRESULT hr = MakeTagArray(ids, tags);
    if (FAILED(hr)) return hr;
  } else {
    ids = TagsOf(*tags);
  }
  LPMAPINAMEID* out = nullptr;
  HRESULT hr = AllocArray(ids.size(), &out);
  if (FAILED(hr)) return hr;
  bool errors = false;
  for (size_t i = 0; i < ids.size(); ++i) {
    // Slots without a name stay null, so callers check each pointer when the result is
    // MAPI_W_ERRORS_RETURNED.
    out[i] = nullptr;
    const Named* n = NamedById(PROP_ID(ids[i]));
    // An identifier whose name belongs to another set is treated as unknown.
    if (n == nullptr || (set != nullptr && !IsEqualGUID(n->guid, *set))) {
      errors = true;
      continue;
    }
    void* block = nullptr;
    // One block holds the structure with its GUID right behind it, which is where entry + 1 points
    // below. It is chained to out, as the text is, so freeing the array frees the names.
    hr = MAPIAllocateMore(sizeof(MAPINAMEID) + sizeof(GUID), out, &block);
    if (SUCCEEDED(hr) && n->kind == MNID_STRING) {
      void* text = nullptr;
      hr = MAPIAllocateMore(static_cast<ULONG>((n->name.size() + 1) * sizeof(WCHAR)), out, &text);
      if (SUCCEEDED(hr)) {
        std::memcpy(text, n->name.c_str(), (n->name.size() + 1) * sizeof(WCHAR));
        static_cast<MAPINAMEID*>(block)->Kind.lpwstrName = static_cast<LPWSTR>(text);
      }
    } else if (SUCCEEDED(hr)) {
      static_cast<MAPINAMEID*>(block)->Kind.lID = n->lid;
    }
    if (FAILED(hr)) {
      MAPIFreeBuffer(out);
      return hr;
    }
    auto* entry = static_cast<MAPINAMEID*>(block);
    auto* guid = reinterpret_cast<GUID*>(entry + 1);
    *guid = n->guid;
    entry->lpguid = guid;
    entry->ulKind = n->kind;
    out[i] = entry;
  }
  *count = static_cast<ULONG>(ids.size());
  *names = out;
  return errors ? MAPI_W_ERRORS_RETURNED : S_OK;
}

// Copies through the destination's IMAPIProp, so it works with objects that are not built on a
// bag. The include and exclude lists match by identifier.
HRESULT PropertyBag::CopyTo(LPSPropTagArray exclude, LPSPropTagArray include, LPMAPIPROP dest,
                            ULONG flags, LPSPropProblemArray* problems) {
  if (problems) *problems = nullptr;
  if (dest == nullptr) return MAPI_E_INVALID_PARAMETER;
  ULONG count = 0;
  LPSPropValue values = nullptr;
  HRESULT hr = include ? GetProps(include, 0, &count, &values) : Snapshot(&count, &values);
  if (FAILED(hr)) return hr;
  std::vector<ULONG> skip = TagsOf(exclude);
  std::vector<SPropValue> chosen;
  std::vector<ULONG> moved;
  for (ULONG i = 0; i < count; ++i) {
    // A shallow copy that points into values, so values has to live until SetProps has returned.
    SPropValue v = values[i];
    ULONG id = PROP_ID(v.ulPropTag), type = PROP_TYPE(v.ulPropTag);
    if (type == PT_ERROR || type == PT_OBJECT) continue;
    if (std::any_of(skip.begin(), skip.end(), [&](ULONG t) { return PROP_ID(t) == id; })) continue;
    // Numbers for named properties belong to one bag: a name that is 0x8003 here may be 0x8000
    // there. The name is looked up or created at the destination and the tag rewritten.
    if (id >= MIN_NAMED_PROP_ID) {  // the destination's identifier of the same name
      MAPINAMEID name{};
      GUID guid{};
      {
        std::lock_guard<std::recursive_mutex> hold(mutex_);
        const Named* n = NamedById(id);
        if (n == nullptr) continue;
        guid = n->guid;
        name.lpguid = &guid;
        name.ulKind = n->kind;
        // A copy of the text gives a writable buffer that does not point into named_, which may
        // grow during the call when dest is this same object.
        std::u16string text = n->name;
        if (n->kind == MNID_ID) name.Kind.lID = n->lid;
        LPMAPINAMEID one = &name;
        name.Kind.lpwstrName = n->kind == MNID_STRING ? text.data() : name.Kind.lpwstrName;
        LPSPropTagArray mapped = nullptr;
        HRESULT got = dest->GetIDsFromNames(1, &one, MAPI_CREATE, &mapped);
        ULONG newTag = SUCCEEDED(got) && mapped && mapped->cValues == 1 ? mapped->aulPropTag[0] : 0;
        MAPIFreeBuffer(mapped);
        // Compared with S_OK and not through SUCCEEDED, because a name that was not mapped comes
        // back as a warning. Such a property is left out.
        if (got != S_OK || PROP_ID(newTag) == 0) continue;
        v.ulPropTag = PROP_TAG(type, PROP_ID(newTag));
      }
    }
    chosen.push_back(v);
    // Records the identifier used in this bag, since v may by now carry the destination's.
    moved.push_back(PROP_TAG(PT_UNSPECIFIED, id));
  }
  if (flags & MAPI_NOREPLACE) {
    std::vector<ULONG> tags;
    for (const SPropValue& v : chosen) tags.push_back(v.ulPropTag);
    LPSPropTagArray ask = nullptr;
    hr = MakeTagArray(tags, &ask);
    ULONG have = 0;
    LPSPropValue existing = nullptr;
    // Answers come back in the order asked, so existing[i] belongs to chosen[i]; a PT_ERROR slot
    // means the destination has no such value.
    if (SUCCEEDED(hr)) hr = dest->GetProps(ask, 0, &have, &existing);
    if (SUCCEEDED(hr)) {
      std::vector<SPropValue> kept;
      for (ULONG i = 0; i < have && i < chosen.size(); ++i)
        if (PROP_TYPE(existing[i].ulPropTag) == PT_ERROR) kept.push_back(chosen[i]);
      chosen.swap(kept);
    }
    MAPIFreeBuffer(existing);
    MAPIFreeBuffer(ask);
  }
  // Nothing left to copy counts as success, and the destination is not called.
  hr = chosen.empty() ? S_OK
                      : dest->SetProps(static_cast<ULONG>(chosen.size()), chosen.data(), problems);
  if (SUCCEEDED(hr) && (flags & MAPI_MOVE)) {
    std::lock_guard<std::recursive_mutex> hold(mutex_);
    for (ULONG tag : moved) {
      auto it = items_.find(PROP_ID(tag));
      if (it == items_.end()) continue;
      MAPIFreeBuffer(it->second.value);
      items_.erase(it);
    }
  }
  MAPIFreeBuffer(values);
  return hr;
}

// Offers binary and single-string properties as bytes. MAPI_MODIFY or MAPI_CREATE makes the stream
// writable, which needs rights on both the object and the property.
HRESULT PropertyBag::OpenStream(IUnknown* owner, ULONG tag, ULONG flags, IStream** stream) {
  *stream = nullptr;
  ULONG type = PROP_TYPE(tag);
  if (type != PT_BINARY && type != PT_STRING8 && type != PT_UNICODE)
    return MAPI_E_INTERFACE_NOT_SUPPORTED;
  bool writable = (flags & (MAPI_MODIFY | MAPI_CREATE)) != 0;
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  if (writable && !(objectAccess_ == IPROP_READWRITE && (AccessOf(PROP_ID(tag)) & IPROP_READWRITE)))
    return MAPI_E_NO_ACCESS;
  auto it = items_.find(PROP_ID(tag));
  std::vector<BYTE> bytes;
  // MAPI_CREATE starts from an empty stream even when the property exists; its old value is not
  // loaded.
  if (it != items_.end() && !(flags & MAPI_CREATE)) {
    const SPropValue& v = *it->second.value;
    // The bytes follow the type in the caller's tag, not the stored one, so text is converted when
    // they differ. Terminators are left out: the UTF-16 string "ab" gives 4 bytes.
    switch (PROP_TYPE(v.ulPropTag)) {
      case PT_BINARY: bytes.assign(v.Value.bin.lpb, v.Value.bin.lpb + v.Value.bin.cb); break;
      case PT_STRING8:
        if (type == PT_UNICODE) {
          std::u16string w = zt::com::AnsiToWide(v.Value.lpszA);
          bytes.resize(w.size() * 2);
          std::memcpy(bytes.data(), w.data(), bytes.size());
        } else {
          bytes.assign(v.Value.lpszA, v.Value.lpszA + std::strlen(v.Value.lpszA));
        }
        break;
      case PT_UNICODE:
        if (type == PT_STRING8) {
          std::string a = zt::com::WideToAnsi(v.Value.lpszW);
          bytes.assign(a.begin(), a.end());
        } else {
          bytes.resize(WideLength(v.Value.lpszW) * 2);
          std::memcpy(bytes.data(), v.Value.lpszW, bytes.size());
        }
        break;
      // A stored value that is neither text nor binary has no byte form to offer.
      default: return MAPI_E_NOT_FOUND;
    }
  } else if (it == items_.end() && !(flags & MAPI_CREATE)) {
    return MAPI_E_NOT_FOUND;
  }
  IStream* inner = nullptr;
  HRESULT hr = CreateMemoryStream(bytes.data(), static_cast<ULONG>(bytes.size()), &inner);
  if (FAILED(hr)) return hr;
  auto* wrapper = new (std::nothrow) PropertyStream(this, owner, tag, writable, inner);
  if (wrapper == nullptr) {
    // No wrapper took over the inner stream, so its reference is released here.
    inner->Release();
    return MAPI_E_NOT_ENOUGH_MEMORY;
  }
  if (flags & MAPI_CREATE) {  // an empty property exists from now on
    static_cast<IStream*>(wrapper)->Commit(STGC_DEFAULT);
  }
  *stream = wrapper;
  return S_OK;
}

// Takes exactly one of the two modes, not a combination, because the checks elsewhere compare
// objectAccess_ with IPROP_READWRITE for equality.
HRESULT PropertyBag::SetObjAccess(ULONG access) {
  if (access != IPROP_READONLY && access != IPROP_READWRITE) return MAPI_E_INVALID_PARAMETER;
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  objectAccess_ = access;
  return S_OK;
}

HRESULT PropertyBag::SetPropAccess(LPSPropTagArray tags, ULONG* access) {
  if (tags == nullptr || access == nullptr) return MAPI_E_INVALID_PARAMETER;
  // All entries are checked before the first is applied, so one bad entry leaves the rights
  // unchanged. access must hold as many entries as tags.
  for (ULONG i = 0; i < tags->cValues; ++i) {
    ULONG a = access[i];
    // Comparing the two tests with != is an exclusive or: exactly one of read-only and read-write
    // must be set, and likewise one of clean and dirty.
    bool oneMode = ((a & IPROP_READONLY) != 0) != ((a & IPROP_READWRITE) != 0);
    bool oneState = ((a & IPROP_CLEAN) != 0) != ((a & IPROP_DIRTY) != 0);
    if (!oneMode || !oneState ||
        (a & ~(IPROP_READONLY | IPROP_READWRITE | IPROP_CLEAN | IPROP_DIRTY)))
      return MAPI_E_INVALID_PARAMETER;
  }
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  // Works for identifiers without a value too; the rights then wait for a property stored later.
  for (ULONG i = 0; i < tags->cValues; ++i) access_[PROP_ID(tags->aulPropTag[i])] = access[i];
  return S_OK;
}

// Returns two arrays in step, each freed by the caller on its own. Tags carry the stored types
// here, without the string default that GetPropList applies.
HRESULT PropertyBag::GetPropAccess(LPSPropTagArray* tags, ULONG** access) {
  if (tags == nullptr || access == nullptr) return MAPI_E_INVALID_PARAMETER;
  *tags = nullptr;
  *access = nullptr;
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  std::vector<ULONG> list, rights;
  for (auto& [id, item] : items_) {
    list.push_back(item.value->ulPropTag);
    rights.push_back(AccessOf(id));
  }
  HRESULT hr = MakeTagArray(list, tags);
  if (FAILED(hr)) return hr;
  hr = AllocArray(rights.size(), access);
  if (FAILED(hr)) {
    // The caller gets both arrays or neither.
    MAPIFreeBuffer(*tags);
    *tags = nullptr;
    return hr;
  }
  std::copy(rights.begin(), rights.end(), *access);
  return S_OK;
}

// The way in for PT_OBJECT properties, which SetProps refuses. They are stored with a zeroed
// value, so what is kept is the fact that they exist.
HRESULT PropertyBag::AddObjProps(LPSPropTagArray tags, LPSPropProblemArray* problems) {
  if (problems) *problems = nullptr;
  if (tags == nullptr) return MAPI_E_INVALID_PARAMETER;
  // Types are checked for the whole list first, so a wrong one adds nothing.
  for (ULONG i = 0; i < tags->cValues; ++i)
    if (PROP_TYPE(tags->aulPropTag[i]) != PT_OBJECT) return MAPI_E_INVALID_TYPE;
  std::lock_guard<std::recursive_mutex> hold(mutex_);
  if (objectAccess_ != IPROP_READWRITE) return MAPI_E_NO_ACCESS;
  for (ULONG i = 0; i < tags->cValues; ++i) {
    SPropValue v{};
    v.ulPropTag = tags->aulPropTag[i];
    HRESULT hr = PutLocked(v);
    // Ends at the first failure; properties added before it remain.
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

}  // namespace zt::mapi
