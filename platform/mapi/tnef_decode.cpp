// Reading the TNEF stream: every attribute and property block is checked
// against what is left of the stream before it sizes anything, the whole
// stream is read before the message is touched, and a stream that breaks a
// rule gives MAPI_E_CORRUPT_DATA and leaves the message as it was.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/mapi/property_tags.h"
#include "platform/mapi/tnef_codec.h"
#include "platform/mapi/tnef_format.h"

namespace zt::mapi::tnef {
namespace {

// Every value parsed lives in blocks linked to one root.
class Arena {
 public:
  // A failed allocation leaves root_ null; Alloc then returns null on each call, so the failure
  // shows up at the first value that needs room.
  Arena() { MAPIAllocateBuffer(0, &root_); }
  ~Arena() { MAPIFreeBuffer(root_); }
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  void* Alloc(size_t size) {
    // The size is tested before it is cut down to a ULONG, which would otherwise allocate a block
    // smaller than the caller goes on to fill.
    if (root_ == nullptr || size > 0xFFFFFFFFu) return nullptr;
    void* block = nullptr;
    return SUCCEEDED(MAPIAllocateMore(static_cast<ULONG>(size), root_, &block)) ? block : nullptr;
  }

 private:
  void* root_ = nullptr;
};

// The name of one named property: lid counts when kind is MNID_ID, text when it is MNID_STRING.
struct Name {
  GUID guid;
  ULONG kind;
  LONG lid;
  std::u16string text;
};

// A property set with the names of its named values; named values carry
// kNamedBase + the index of their name until they are applied.
struct PropSet {
  std::vector<SPropValue> values;
};

// All that Parse reads. The values hold plain pointers into arena, and copying a PropSet copies
// only those pointers, so a Content must outlive every use of its values, including the SetProps
// calls in Decode.
struct Content {
  Arena arena;
  std::vector<Name> names;
  PropSet message;
  std::vector<PropSet> recipients;
  std::vector<PropSet> attachments;
};

// A value read with the third name gets the identifier kNamedBase + 2 and finds its name again at
// names[2]. The identifier in the stream is dropped, as it has meaning only to the object it was
// written from.
constexpr ULONG kNamedBase = MIN_NAMED_PROP_ID;

// Bytes a value takes in the stream, where the two-byte types fill four. Zero means that the type
// has no fixed size, which KnownType and ReadValue use to turn unknown types away.
size_t FixedSize(ULONG type) {
  switch (type) {
    case PT_I2: case PT_BOOLEAN: case PT_LONG: case PT_R4: case PT_ERROR: return 4;
    case PT_CLSID: return 16;
    case PT_DOUBLE: case PT_APPTIME: case PT_CURRENCY: case PT_I8: case PT_SYSTIME: return 8;
    default: return 0;
  }
}

// One fixed-size value of its wire form into place (sized by its C type).
void ReadFixed(Reader& r, ULONG type, void* place, Content& c, SPropValue* single) {
  switch (type) {
    // Only the low 16 bits count: 0x0000FFFF is read as -1.
    case PT_I2: { short v = static_cast<short>(r.U32()); std::memcpy(place, &v, sizeof v); break; }
    case PT_BOOLEAN: { unsigned short v = r.U32() ? 1 : 0; std::memcpy(place, &v, sizeof v); break; }
    case PT_LONG: case PT_R4: case PT_ERROR: { uint32_t v = r.U32(); std::memcpy(place, &v, sizeof v); break; }
    case PT_CLSID: {
      const uint8_t* bytes = r.Bytes(16);
      if (!bytes) return;
      // A single SPropValue holds a pointer to its GUID, so the GUID needs a block of its own; in
      // a multi-valued array the GUIDs lie in the array itself.
      if (single) {
        auto* guid = static_cast<GUID*>(c.arena.Alloc(sizeof(GUID)));
        if (!guid) return r.Fail();
        std::memcpy(guid, bytes, 16);
        single->Value.lpguid = guid;
      } else {
        std::memcpy(place, bytes, 16);
      }
      break;
    }
    default: { uint64_t v = r.U64(); std::memcpy(place, &v, sizeof v); break; }
  }
}

// Bytes an element takes in memory, as against FixedSize for the stream: three PT_I2 values are 12
// bytes in the stream but 6 in the array.
size_t CSize(ULONG type) {
  switch (type) {
    case PT_I2: return sizeof(short);
    case PT_BOOLEAN: return sizeof(unsigned short);
    case PT_LONG: case PT_R4: case PT_ERROR: return 4;
    case PT_CLSID: return sizeof(GUID);
    default: return 8;
  }
}

// A counted byte run, padded to four; a copy with room for a terminator.
uint8_t* ReadCounted(Reader& r, Content& c, uint32_t* size) {
  *size = r.U32();
  // The bytes are claimed from the reader before anything is allocated, so a count larger than the
  // rest of the stream fails here without costing memory.
  const uint8_t* bytes = r.Bytes(*size);
  if (!bytes) return nullptr;
  r.SkipPad(*size);
  auto* copy = static_cast<uint8_t*>(c.arena.Alloc(static_cast<size_t>(*size) + 2));
  if (!copy) {
    r.Fail();
    return nullptr;
  }
  if (*size) std::memcpy(copy, bytes, *size);
  // Two zero bytes end the copy, so it can be used as a string even when the stream left out the
  // terminator. size does not include them.
  copy[*size] = copy[*size + 1] = 0;
  return copy;
}

char* ReadText8(Reader& r, Content& c) {
  uint32_t size = 0;
  return reinterpret_cast<char*>(ReadCounted(r, c, &size));
}

WCHAR* ReadText16(Reader& r, Content& c) {
  uint32_t size = 0;
  uint8_t* bytes = ReadCounted(r, c, &size);
  if (!bytes) return nullptr;
  // An odd last byte is dropped: 5 bytes give 2 characters. Each character is put together from
  // its low and high byte, so the result does not depend on the byte order of the machine.
  size_t n = size / 2;
  auto* text = static_cast<WCHAR*>(c.arena.Alloc((n + 1) * sizeof(WCHAR)));
  if (!text) {
    r.Fail();
    return nullptr;
  }
  for (size_t i = 0; i < n; ++i) text[i] = static_cast<WCHAR>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  text[n] = 0;
  return text;
}

// The length of an unknown type cannot be told, so the value after it could not be found;
// ReadPropBlock therefore refuses the whole block. Objects are accepted here so that their bytes
// can be read past.
bool KnownType(ULONG type) {
  ULONG base = type & ~MV_FLAG;
  if (base == PT_STRING8 || base == PT_UNICODE || base == PT_BINARY) return true;
  if (base == PT_OBJECT) return !(type & MV_FLAG);
  if (base == PT_BOOLEAN || base == PT_ERROR) return !(type & MV_FLAG);
  return FixedSize(base) != 0;
}

bool ReadValue(Reader& r, Content& c, SPropValue* v) {
  ULONG type = PROP_TYPE(v->ulPropTag), base = type & ~MV_FLAG;
  if (!(type & MV_FLAG)) {
    switch (type) {
      case PT_STRING8: case PT_UNICODE: case PT_BINARY: case PT_OBJECT: {
        // Strings, binaries and objects carry a count even when single, and it must be 1.
        if (r.U32() != 1) return false;
        if (type == PT_STRING8) v->Value.lpszA = ReadText8(r, c);
        else if (type == PT_UNICODE) v->Value.lpszW = ReadText16(r, c);
        else {
          uint32_t size = 0;
          uint8_t* bytes = ReadCounted(r, c, &size);
          v->Value.bin = SBinary{size, bytes};
        }
        return r.Ok();
      }
      default:
        ReadFixed(r, type, &v->Value, c, v);
        return r.Ok();
    }
  }
  uint32_t n = r.U32();
  size_t least = (base == PT_STRING8 || base == PT_UNICODE || base == PT_BINARY) ? 4 : FixedSize(base);
  // Dividing what is left, rather than multiplying the count, cannot overflow. With 12 bytes left,
  // a PT_I2 array may claim at most 3 elements.
  if (!r.Ok() || least == 0 || n > r.Left() / least) return false;  // the count must fit what is left
  size_t element = base == PT_STRING8 || base == PT_UNICODE ? sizeof(void*)
                   : base == PT_BINARY                     ? sizeof(SBinary)
                                                           : CSize(base);
  // Room for one element is taken even when the count is 0, so that a null array always means that
  // the allocation failed.
  void* array = c.arena.Alloc(element * std::max<size_t>(n, 1));
  if (!array) return false;
  for (uint32_t i = 0; i < n && r.Ok(); ++i) {
    if (base == PT_STRING8) static_cast<char**>(array)[i] = ReadText8(r, c);
    else if (base == PT_UNICODE) static_cast<WCHAR**>(array)[i] = ReadText16(r, c);
    else if (base == PT_BINARY) {
      SBinary& b = static_cast<SBinary*>(array)[i];
      b.lpb = ReadCounted(r, c, &b.cb);
    } else {
      ReadFixed(r, base, static_cast<uint8_t*>(array) + i * element, c, nullptr);
    }
  }
  // The multi-valued members of the union share one layout, a count and then a pointer, so setting
  // MVl serves whichever type was read.
  v->Value.MVl.cValues = n;
  v->Value.MVl.lpl = static_cast<LONG*>(array);
  return r.Ok();
}

// Reads a count and that many values, leaving the reader just after the last. It does not ask for
// the end of the data, because the recipient table holds several blocks in a row; callers with a
// single block test AtEnd themselves.
bool ReadPropBlock(Reader& r, Content& c, PropSet* set) {
  uint32_t count = r.U32();
  if (!r.Ok() || count > r.Left() / 8) return false;  // a value takes at least its tag and four bytes
  for (uint32_t i = 0; i < count; ++i) {
    SPropValue v{};
    v.ulPropTag = r.U32();
    ULONG type = PROP_TYPE(v.ulPropTag), id = PROP_ID(v.ulPropTag);
    if (!r.Ok() || !KnownType(type) || id == PROP_ID_NULL) return false;
    // A named value has its name between tag and value: the GUID, the kind, then a number or a
    // counted string.
    if (id >= MIN_NAMED_PROP_ID) {
      const uint8_t* guid = r.Bytes(16);
      if (!guid) return false;
      Name name{};
      std::memcpy(&name.guid, guid, 16);
      name.kind = r.U32();
      if (name.kind == MNID_ID) {
        name.lid = static_cast<LONG>(r.U32());
      } else if (name.kind == MNID_STRING) {
        WCHAR* text = ReadText16(r, c);
        if (!text) return false;
        name.text = text;
      } else {
        return false;
      }
      // Keeps kNamedBase + index within the range of named identifiers; one more name would spill
      // into the type half of the tag or a reserved identifier.
      if (!r.Ok() || c.names.size() >= MAX_NAMED_PROP_ID - kNamedBase) return false;
      v.ulPropTag = PROP_TAG(type, kNamedBase + static_cast<ULONG>(c.names.size()));
      c.names.push_back(std::move(name));
    }
    if (!ReadValue(r, c, &v)) return false;
    // The object's bytes have been read all the same, which puts the reader at the next tag.
    if (type != PT_OBJECT) set->values.push_back(v);  // objects are not carried over
  }
  return true;
}

// The 14-byte date of the down-level attributes as a FILETIME.
bool ReadDate(const uint8_t* data, uint32_t size, FILETIME* out) {
  // Six 16-bit fields are needed; anything after them, such as the day of the week, is not read.
  if (size < 12) return false;
  Reader r(data, size);
  int year = r.U16(), month = r.U16(), day = r.U16(), hour = r.U16(), minute = r.U16(), second = r.U16();
  // FILETIME starts at 1601, so an earlier year would give a negative count. Seconds of 60 and 61
  // pass and run over into the next minute.
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 61 || year < 1601)
    return false;
  // Days from the civil date.
  int y = year - (month <= 2);
  // Years are counted from March, which puts a leap day at the end. For 1 January 1970, y is 1969,
  // era 4, yoe 369, doy 306 and doe 135080, so days comes to 584388 + 135080 - 719468 = 0.
  int era = y / 400;
  int yoe = y - era * 400;
  int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  long long days = static_cast<long long>(era) * 146097 + doe - 719468;  // since 1970-01-01
  // 134774 days lie between 1601-01-01 and 1970-01-01, so the example above gives 11644473600
  // seconds.
  long long seconds = (days + 134774) * 86400LL + hour * 3600 + minute * 60 + second;
  unsigned long long ticks = static_cast<unsigned long long>(seconds) * 10000000ULL;
  out->dwLowDateTime = static_cast<DWORD>(ticks);
  out->dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  return true;
}

void AddText(PropSet& set, Content& c, ULONG tag, const uint8_t* data, uint32_t size) {
  auto* text = static_cast<char*>(c.arena.Alloc(static_cast<size_t>(size) + 1));
  if (!text) return;
  if (size) std::memcpy(text, data, size);
  text[size] = 0;
  SPropValue v{};
  v.ulPropTag = tag;
  v.Value.lpszA = text;
  set.values.push_back(v);
}

// Walks the attributes, each made of a level byte, an identifier, a length, the body and a
// checksum of the body. Fills only c, so a failure at any point leaves the target message alone.
HRESULT Parse(const uint8_t* data, size_t size, Content& c) {
  Reader r(data, size);
  if (r.U32() != kSignature) return MAPI_E_CORRUPT_DATA;
  r.U16();  // the key: nothing here depends on it
  if (!r.Ok()) return MAPI_E_CORRUPT_DATA;
  // Down-level values first, the property blocks over them at the end.
  PropSet legacyMessage, mapiMessage;
  std::vector<PropSet> legacyAttach;
  PropSet* current = nullptr;  // the attachment attributes go to
  while (!r.AtEnd()) {
    uint8_t level = r.U8();
    uint32_t id = r.U32();
    uint32_t length = r.U32();
    const uint8_t* body = r.Bytes(length);
    uint16_t sum = r.U16();
    if (!r.Ok() || (level != kLevelMessage && level != kLevelAttachment) || Checksum(body, length) != sum)
      return MAPI_E_CORRUPT_DATA;
    if (level == kLevelAttachment) {
      // A rendering record starts a new attachment; an attachment attribute that comes before the
      // first record starts one too. Both vectors grow together, so the same index means the same
      // attachment in each, and current is taken afresh because growing legacyAttach may move its
      // elements.
      if (id == attAttachRenddata || current == nullptr) {
        c.attachments.emplace_back();
        legacyAttach.emplace_back();
        current = &legacyAttach.back();
        // A default that goes in first, so that a method in the attachment's property block comes
        // after it.
        SPropValue method{};
        method.ulPropTag = PR_ATTACH_METHOD;
        method.Value.l = ATTACH_BY_VALUE;
        current->values.push_back(method);
      }
      if (id == attAttachRenddata) {
        Reader rend(body, length);
        rend.U16();
        uint32_t position = rend.U32();
        // 0xFFFFFFFF stands for no position, which is what Encode writes when the attachment has
        // none.
        if (rend.Ok() && position != 0xFFFFFFFFu) {
          SPropValue v{};
          v.ulPropTag = PR_RENDERING_POSITION;
          v.Value.ul = position;
          current->values.push_back(v);
        }
      } else if (id == attAttachTitle) {
        // One final zero is taken off, as AddText adds its own: a title of 6 bytes ending in zero
        // gives 5 characters.
        AddText(*current, c, PR_ATTACH_FILENAME, body, length && body[length - 1] == 0 ? length - 1 : length);
      } else if (id == attAttachData) {
        auto* bytes = static_cast<uint8_t*>(c.arena.Alloc(length ? length : 1));
        if (!bytes) return MAPI_E_NOT_ENOUGH_MEMORY;
        if (length) std::memcpy(bytes, body, length);
        SPropValue v{};
        v.ulPropTag = PR_ATTACH_DATA_BIN;
        v.Value.bin = SBinary{length, bytes};
        current->values.push_back(v);
      } else if (id == attAttachCreateDate || id == attAttachModifyDate) {
        SPropValue v{};
        v.ulPropTag = id == attAttachCreateDate ? PR_CREATION_TIME : PR_LAST_MODIFICATION_TIME;
        // A date that cannot be read is left out; it does not make the stream corrupt.
        if (ReadDate(body, length, &v.Value.ft)) current->values.push_back(v);
      } else if (id == attAttachment) {
        // Goes into c.attachments and not into current, which keeps the down-level values apart
        // until the merge at the end.
        Reader block(body, length);
        if (!ReadPropBlock(block, c, &c.attachments.back()) || !block.AtEnd()) return MAPI_E_CORRUPT_DATA;
      }
      continue;
    }
    switch (id) {
      case attSubject: case attMessageClass: case attBody: {
        ULONG tag = id == attSubject ? PR_SUBJECT : (id == attBody ? PR_BODY : PR_MESSAGE_CLASS);
        AddText(legacyMessage, c, tag, body, length && body[length - 1] == 0 ? length - 1 : length);
        break;
      }
      case attDateSent: case attDateRecd: case attDateModified: {
        SPropValue v{};
        v.ulPropTag = id == attDateSent ? PR_CLIENT_SUBMIT_TIME
                      : id == attDateRecd ? PR_MESSAGE_DELIVERY_TIME : PR_LAST_MODIFICATION_TIME;
        if (ReadDate(body, length, &v.Value.ft)) legacyMessage.values.push_back(v);
        break;
      }
      case attPriority: {
        if (length < 2) return MAPI_E_CORRUPT_DATA;
        int priority = body[0] | (body[1] << 8);
        SPropValue v{};
        v.ulPropTag = PR_IMPORTANCE;
        // The scales run in opposite directions: 1 becomes 2 (high), 3 becomes 0 (low), and any
        // other value becomes 1 (normal).
        v.Value.l = priority == 1 ? 2 : (priority == 3 ? 0 : 1);
        legacyMessage.values.push_back(v);
        break;
      }
      case attMAPIProps: {
        Reader block(body, length);
        if (!ReadPropBlock(block, c, &mapiMessage) || !block.AtEnd()) return MAPI_E_CORRUPT_DATA;
        break;
      }
      case attRecipTable: {
        Reader block(body, length);
        uint32_t rows = block.U32();
        // Even an empty row takes the four bytes of its count, so 40 bytes left allow at most 10
        // rows.
        if (!block.Ok() || rows > block.Left() / 4) return MAPI_E_CORRUPT_DATA;
        for (uint32_t i = 0; i < rows; ++i) {
          c.recipients.emplace_back();
          if (!ReadPropBlock(block, c, &c.recipients.back())) return MAPI_E_CORRUPT_DATA;
        }
        if (!block.AtEnd()) return MAPI_E_CORRUPT_DATA;
        break;
      }
      default:
        break;  // attributes that carry nothing kept here
    }
  }
  // Property blocks win over the down-level copies of the same value.
  c.message.values = legacyMessage.values;
  // Duplicates are not removed. The property block wins by coming later, so the order of these two
  // steps matters, as does SetProps applying its values in order.
  c.message.values.insert(c.message.values.end(), mapiMessage.values.begin(), mapiMessage.values.end());
  for (size_t i = 0; i < c.attachments.size(); ++i) {
    std::vector<SPropValue> merged = legacyAttach[i].values;
    merged.insert(merged.end(), c.attachments[i].values.begin(), c.attachments[i].values.end());
    c.attachments[i].values = std::move(merged);
  }
  return S_OK;
}

// The chosen values with their names turned into the target's identifiers.
HRESULT Resolve(const Content& c, const PropSet& set, const Choice* choice, IMAPIProp* target,
                std::vector<SPropValue>* out) {
  // Works on a copy of each value, since the tag is rewritten while the set stays as parsed.
  for (SPropValue v : set.values) {
    ULONG id = PROP_ID(v.ulPropTag);
    if (id == PROP_ID(PR_ATTACH_NUM) || id == PROP_ID(PR_ROWID)) continue;
    if (id >= kNamedBase) {
      const Name& n = c.names[id - kNamedBase];
      GUID guid = n.guid;
      std::u16string text = n.text;
      MAPINAMEID name{&guid, n.kind, {}};
      if (n.kind == MNID_ID) name.Kind.lID = n.lid;
      else name.Kind.lpwstrName = text.data();
      LPMAPINAMEID one = &name;
      LPSPropTagArray tags = nullptr;
      HRESULT hr = target->GetIDsFromNames(1, &one, MAPI_CREATE, &tags);
      // Only a full S_OK counts. A name the target gives no identifier for costs that one value,
      // not the whole call.
      ULONG mapped = hr == S_OK && tags && tags->cValues == 1 ? PROP_ID(tags->aulPropTag[0]) : 0;
      MAPIFreeBuffer(tags);
      if (mapped == 0) continue;
      v.ulPropTag = PROP_TAG(PROP_TYPE(v.ulPropTag), mapped);
    }
    // Tested after the mapping, because the caller's list holds the target's identifiers; before
    // it, a named value would be compared by its temporary kNamedBase identifier.
    if (choice && !choice->Takes(v.ulPropTag)) continue;
    out->push_back(v);
  }
  return S_OK;
}

}  // namespace

HRESULT Decode(const uint8_t* data, size_t size, const Selection& selection, LPMESSAGE message) {
  Content c;
  // Nothing below runs unless the whole stream parsed. The message is changed from here on but not
  // saved; saving it is left to the caller.
  HRESULT hr = Parse(data, size, c);
  if (FAILED(hr)) return hr;
  std::vector<SPropValue> values;
  if (selection.message.chosen) {
    Resolve(c, c.message, &selection.message, message, &values);
    hr = values.empty() ? S_OK : message->SetProps(static_cast<ULONG>(values.size()), values.data(), nullptr);
    if (FAILED(hr)) return hr;
  }
  if (selection.Recipients() && !c.recipients.empty()) {
    // Sized once up front: the address list points into these rows, so they must stay in place
    // until ModifyRecipients returns.
    std::vector<std::vector<SPropValue>> rows(c.recipients.size());
    // The size in bytes is turned into ULONGs, with one added to make up for the division rounding
    // down.
    std::vector<ULONG> buffer(CbNewADRLIST(static_cast<ULONG>(rows.size())) / sizeof(ULONG) + 1);
    auto* list = reinterpret_cast<LPADRLIST>(buffer.data());
    list->cEntries = static_cast<ULONG>(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      // Recipient rows are taken whole, without a choice, and their names are resolved through the
      // message.
      Resolve(c, c.recipients[i], nullptr, message, &rows[i]);
      list->aEntries[i] = ADRENTRY{0, static_cast<ULONG>(rows[i].size()), rows[i].data()};
    }
    hr = message->ModifyRecipients(MODRECIP_ADD, list);
    if (FAILED(hr)) return hr;
  }
  if (selection.Attachments()) {
    for (const PropSet& set : c.attachments) {
      ULONG number = 0;
      LPATTACH attach = nullptr;
      hr = message->CreateAttach(nullptr, 0, &number, &attach);
      if (FAILED(hr)) return hr;
      std::vector<SPropValue> props;
      // Names are resolved on the attachment itself, since that is the object the values are set
      // on.
      Resolve(c, set, &selection.attachments, attach, &props);
      hr = props.empty() ? S_OK : attach->SetProps(static_cast<ULONG>(props.size()), props.data(), nullptr);
      if (SUCCEEDED(hr)) hr = attach->SaveChanges(KEEP_OPEN_READWRITE);
      // Released before hr is tested, so that the failing path lets go of it as well.
      attach->Release();
      if (FAILED(hr)) return hr;
    }
  }
  return S_OK;
}

}  // namespace zt::mapi::tnef
