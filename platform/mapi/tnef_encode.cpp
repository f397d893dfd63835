// Writing the TNEF stream: the version and code page, the message's
// down-level attributes (unless pure), its recipient table and properties,
// then each attachment from its rendering record to its property block.
#include <algorithm>
#include <cstring>

#include "platform/mapi/property_bag.h"
#include "platform/mapi/property_tags.h"
#include "platform/mapi/tnef_codec.h"
#include "platform/mapi/tnef_format.h"

namespace zt::mapi::tnef {
namespace {

// Properties that belong to the object they sit on, not to what is sent.
bool Local(ULONG tag) {
  // The error type is dropped because GetProps uses it to report a value it could not return, with
  // the error code in place of the data.
  ULONG id = PROP_ID(tag);
  return id == PROP_ID(PR_ATTACH_NUM) || id == PROP_ID(PR_ROWID) || id == PROP_ID(PR_INSTANCE_KEY) ||
         PROP_TYPE(tag) == PT_OBJECT || PROP_TYPE(tag) == PT_ERROR || PROP_TYPE(tag) == PT_NULL;
}

void WriteFixed(Writer& w, ULONG type, const void* p) {
  switch (type) {
    case PT_I2: {
      short v;
      std::memcpy(&v, p, sizeof v);
      // Going through uint16_t fills the upper half with zeros: -1 is written as 0x0000FFFF, and
      // ReadFixed takes the low half back.
      w.U32(static_cast<uint16_t>(v));
      break;
    }
    case PT_BOOLEAN: {
      unsigned short v;
      std::memcpy(&v, p, sizeof v);
      w.U32(v ? 1 : 0);
      break;
    }
    case PT_LONG: case PT_R4: case PT_ERROR: {
      uint32_t v;
      std::memcpy(&v, p, sizeof v);
      w.U32(v);
      break;
    }
    case PT_CLSID: w.Bytes(p, sizeof(GUID)); break;
    default: {  // the 8-byte kinds
      uint64_t v;
      std::memcpy(&v, p, sizeof v);
      w.U64(v);
      break;
    }
  }
}

// The count leaves out the padding, so a reader has to round it up: 5 bytes are written as a count
// of 5, the bytes and 3 bytes of padding.
void WriteCounted(Writer& w, const void* data, uint32_t size) {
  w.U32(size);
  if (size) w.Bytes(data, size);
  w.PadTo4();
}

void WriteText8(Writer& w, const char* s) {
  const char* text = s ? s : "";
  // The terminator is counted: a two-letter text has a count of 3.
  WriteCounted(w, text, static_cast<uint32_t>(std::strlen(text) + 1));
}

void WriteText16(Writer& w, const WCHAR* s) {
  static const WCHAR empty[1] = {0};
  const WCHAR* text = s ? s : empty;
  std::vector<uint8_t> bytes;
  // Low byte first, up to and including the terminator: "Hi" gives 48 00 69 00 00 00 and a count
  // of 6, in bytes rather than characters.
  for (size_t i = 0;; ++i) {
    bytes.push_back(static_cast<uint8_t>(text[i]));
    bytes.push_back(static_cast<uint8_t>(text[i] >> 8));
    if (text[i] == 0) break;
  }
  WriteCounted(w, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// Size of an element in memory, used to step through a multi-valued array. The decoder's function
// of the same name gives the size in the stream instead, where PT_I2 takes four bytes and not two.
size_t FixedSize(ULONG type) {
  switch (type) {
    case PT_I2: return sizeof(short);
    case PT_BOOLEAN: return sizeof(unsigned short);
    case PT_LONG: case PT_R4: case PT_ERROR: return 4;
    case PT_CLSID: return sizeof(GUID);
    default: return 8;
  }
}

void WriteValue(Writer& w, const SPropValue& v) {
  ULONG type = PROP_TYPE(v.ulPropTag), base = type & ~MV_FLAG;
  const _PV& x = v.Value;
  if (!(type & MV_FLAG)) {
    // Variable-length values carry a count of 1 even when single, which ReadValue insists on;
    // fixed-size ones have none. A single GUID is reached through its pointer, the other fixed
    // types lie in the union itself.
    switch (type) {
      case PT_STRING8: w.U32(1); WriteText8(w, x.lpszA); return;
      case PT_UNICODE: w.U32(1); WriteText16(w, x.lpszW); return;
      case PT_BINARY: w.U32(1); WriteCounted(w, x.bin.lpb, x.bin.cb); return;
      case PT_CLSID: WriteFixed(w, type, x.lpguid); return;
      default: WriteFixed(w, type, &x); return;
    }
  }
  // The count sits at the same place in every multi-valued member, so it can be read through MVl
  // whatever the type.
  ULONG n = x.MVl.cValues;
  w.U32(n);
  for (ULONG i = 0; i < n; ++i) {
    switch (base) {
      case PT_STRING8: WriteText8(w, x.MVszA.lppszA[i]); break;
      case PT_UNICODE: WriteText16(w, x.MVszW.lppszW[i]); break;
      case PT_BINARY: WriteCounted(w, x.MVbin.lpbin[i].lpb, x.MVbin.lpbin[i].cb); break;
      default: {
        const auto* array = reinterpret_cast<const uint8_t*>(x.MVl.lpl);
        WriteFixed(w, base, array + i * FixedSize(base));
        break;
      }
    }
  }
}

// A property block: count, then each value with its name when it is named.
// Named values whose name the object does not know are left out.
std::vector<uint8_t> PropBlock(const std::vector<SPropValue>& values, IMAPIProp* object) {
  Writer body;
  uint32_t count = 0;
  for (const SPropValue& v : values) {
    ULONG id = PROP_ID(v.ulPropTag);
    // Each value is built in a writer of its own, so that one whose name turns out to be unknown
    // can be dropped without leaving its tag behind in the block.
    Writer one;
    one.U32(v.ulPropTag);
    if (id >= MIN_NAMED_PROP_ID) {
      SizedSPropTagArray(1, tag) = {1, {v.ulPropTag}};
      LPSPropTagArray tags = reinterpret_cast<LPSPropTagArray>(&tag);
      ULONG n = 0;
      LPMAPINAMEID* names = nullptr;
      // Recipient rows come with a null object, so their named columns are left out here.
      if (object == nullptr || object->GetNamesFromIDs(&tags, nullptr, 0, &n, &names) != S_OK || n != 1 ||
          names[0] == nullptr) {
        MAPIFreeBuffer(names);
        continue;
      }
      one.Bytes(names[0]->lpguid, sizeof(GUID));
      one.U32(names[0]->ulKind);
      if (names[0]->ulKind == MNID_ID) {
        one.U32(static_cast<uint32_t>(names[0]->Kind.lID));
      } else {
        Writer name;
        WriteText16(name, names[0]->Kind.lpwstrName);
        one.Bytes(name.Data().data(), name.Data().size());
      }
      // Freed only now, as the GUID and the string just written belong to this allocation.
      MAPIFreeBuffer(names);
    }
    WriteValue(one, v);
    body.Bytes(one.Data().data(), one.Data().size());
    ++count;
  }
  // The count goes first in the block but is known only after the loop, since dropped values do
  // not count.
  Writer block;
  block.U32(count);
  block.Bytes(body.Data().data(), body.Data().size());
  return block.Data();
}

std::vector<uint8_t> TextAttribute(const char* text) {
  // The terminating zero is part of the attribute; Parse takes it off again.
  std::vector<uint8_t> data(text, text + std::strlen(text) + 1);
  return data;
}

// Compares the whole tag, type included, so a subject held as PT_UNICODE is not found under an
// 8-bit tag, and callers may read lpszA from the result. The pointer leads into values and is good
// only until that vector changes.
const SPropValue* Find(const std::vector<SPropValue>& values, ULONG tag) {
  for (const SPropValue& v : values)
    if (v.ulPropTag == tag) return &v;
  return nullptr;
}

// The object's values the choice takes, strings in their 8-bit form where
// the object holds them so.
HRESULT Chosen(IMAPIProp* object, const Choice& choice, LPSPropValue* block,
               std::vector<SPropValue>* out) {
  ULONG count = 0;
  // The entries put in out point into this block, so the caller must keep it until they are
  // written and then free it.
  HRESULT hr = object->GetProps(nullptr, 0, &count, block);
  if (FAILED(hr)) return hr;
  for (ULONG i = 0; i < count; ++i) {
    const SPropValue& v = (*block)[i];
    if (!Local(v.ulPropTag) && choice.Takes(v.ulPropTag)) out->push_back(v);
  }
  return S_OK;
}

}  // namespace

// The sum of the bytes modulo 65536: 300 bytes of 0xFF add up to 76500 and give 10964. Parse
// compares it with the sum stored after each attribute.
uint16_t Checksum(const uint8_t* data, size_t size) {
  uint32_t sum = 0;
  for (size_t i = 0; i < size; ++i) sum += data[i];
  return static_cast<uint16_t>(sum);
}

bool Choice::Takes(ULONG tag) const {
  if (!chosen) return false;
  // Only the identifiers are compared, so a tag in the list matches whichever type the value has.
  // An empty list takes nothing when including and everything when excluding.
  bool listed = std::any_of(tags.begin(), tags.end(), [&](ULONG t) { return PROP_ID(t) == PROP_ID(tag); });
  return include ? listed : !listed;
}

void Selection::Add(ULONG flags, LPSPropTagArray list) {
  std::vector<ULONG> tags = TagsOf(list);
  auto apply = [&](Choice& c) {
    bool include = (flags & TNEF_PROP_INCLUDE) != 0;
    // Includes add up, anything else starts over: including A and then B chooses both, while
    // excluding C after that chooses everything but C.
    if (c.chosen && c.include == include && include) {
      c.tags.insert(c.tags.end(), tags.begin(), tags.end());
    } else {
      c.chosen = true;
      c.include = include;
      c.tags = tags;
    }
  };
  // Without either limiting flag the same choice goes to both sides.
  if (!(flags & TNEF_PROP_ATTACHMENTS_ONLY)) apply(message);
  if (!(flags & TNEF_PROP_MESSAGE_ONLY)) apply(attachments);
}

HRESULT Encode(LPMESSAGE message, const Selection& selection, const std::vector<SPropValue>& extra,
               LPMAPITABLE recipients, bool pure, uint16_t key, std::vector<uint8_t>* out) {
  // Everything is gathered in w and handed to out at the very end, so a failure leaves out as it
  // was.
  Writer w;
  w.U32(kSignature);
  w.U16(key);
  {
    Writer v;
    v.U32(kTnefVersion);
    w.Attribute(kLevelMessage, attTnefVersion, v.Data());
    Writer cp;
    cp.U32(kCodePage);
    cp.U32(0);
    w.Attribute(kLevelMessage, attOemCodepage, cp.Data());
  }

  LPSPropValue block = nullptr;
  std::vector<SPropValue> values;
  HRESULT hr = S_OK;
  if (selection.message.chosen) hr = Chosen(message, selection.message, &block, &values);
  if (FAILED(hr)) return hr;
  values.insert(values.end(), extra.begin(), extra.end());
  if (!pure) {
    // The down-level copies older readers look for; the property block
    // below carries the same values for readers that know it.
    if (const SPropValue* c = Find(values, PR_MESSAGE_CLASS))
      w.Attribute(kLevelMessage, attMessageClass, TextAttribute(c->Value.lpszA));
    if (const SPropValue* s = Find(values, PR_SUBJECT))
      w.Attribute(kLevelMessage, attSubject, TextAttribute(s->Value.lpszA));
  }

  // A table given by the caller is written even when the selection leaves the recipients out.
  if (selection.Recipients() || recipients != nullptr) {
    LPMAPITABLE table = recipients;
    if (table == nullptr) hr = message->GetRecipientTable(0, &table);
    else table->AddRef();
    LPSRowSet rows = nullptr;
    LPSPropTagArray all = nullptr;
    // All columns are asked for, as a table may show fewer by default.
    if (SUCCEEDED(hr)) hr = table->QueryColumns(TBL_ALL_COLUMNS, &all);
    if (SUCCEEDED(hr)) hr = HrQueryAllRows(table, all, nullptr, nullptr, 0, &rows);
    MAPIFreeBuffer(all);
    if (table) table->Release();
    if (FAILED(hr)) {
      MAPIFreeBuffer(block);
      return hr;
    }
    Writer r;
    r.U32(rows->cRows);
    for (ULONG i = 0; i < rows->cRows; ++i) {
      std::vector<SPropValue> row;
      for (ULONG j = 0; j < rows->aRow[i].cValues; ++j)
        if (!Local(rows->aRow[i].lpProps[j].ulPropTag)) row.push_back(rows->aRow[i].lpProps[j]);
      std::vector<uint8_t> props = PropBlock(row, nullptr);
      r.Bytes(props.data(), props.size());
    }
    FreeProws(rows);
    w.Attribute(kLevelMessage, attRecipTable, r.Data());
  }
  // Values from SetProps are reason enough for a property block, even when nothing of the message
  // itself was chosen.
  if (selection.message.chosen || !extra.empty())
    w.Attribute(kLevelMessage, attMAPIProps, PropBlock(values, message));
  // Not before this point: values points into the block up to the last use above.
  MAPIFreeBuffer(block);

  if (selection.Attachments()) {
    LPMAPITABLE table = nullptr;
    hr = message->GetAttachmentTable(0, &table);
    LPSRowSet rows = nullptr;
    // PR_ATTACH_NUM is the only column requested, which is why lpProps[0] is the attachment's
    // number in the loop.
    SizedSPropTagArray(1, numbers) = {1, {PR_ATTACH_NUM}};
    if (SUCCEEDED(hr))
      hr = HrQueryAllRows(table, reinterpret_cast<LPSPropTagArray>(&numbers), nullptr, nullptr, 0, &rows);
    if (table) table->Release();
    if (FAILED(hr)) return hr;
    for (ULONG i = 0; SUCCEEDED(hr) && i < rows->cRows; ++i) {
      LPATTACH attach = nullptr;
      hr = message->OpenAttach(rows->aRow[i].lpProps[0].Value.ul, nullptr, 0, &attach);
      if (FAILED(hr)) break;
      std::vector<SPropValue> props;
      LPSPropValue attachBlock = nullptr;
      hr = Chosen(attach, selection.attachments, &attachBlock, &props);
      if (SUCCEEDED(hr)) {
        Writer rend;
        const SPropValue* position = Find(props, PR_RENDERING_POSITION);
        // The record has 14 bytes: 2 for the kind, 4 for the position, then 2, 2 and 4 of zeros.
        // It has to be the first attribute of each attachment, because Parse starts a new
        // attachment when it meets one.
        rend.U16(kAttachTypeFile);
        rend.U32(position ? position->Value.ul : 0xFFFFFFFFu);
        rend.U16(0);
        rend.U16(0);
        rend.U32(0);
        w.Attribute(kLevelAttachment, attAttachRenddata, rend.Data());
        if (!pure) {
          const SPropValue* name = Find(props, PR_ATTACH_FILENAME);
          // The down-level title falls back from the short file name to the long one and then to
          // the display name; with none of them there is no title.
          if (name == nullptr) name = Find(props, PR_ATTACH_LONG_FILENAME);
          if (name == nullptr) name = Find(props, PR_DISPLAY_NAME);
          if (name) w.Attribute(kLevelAttachment, attAttachTitle, TextAttribute(name->Value.lpszA));
          if (const SPropValue* data = Find(props, PR_ATTACH_DATA_BIN)) {
            std::vector<uint8_t> bytes(data->Value.bin.lpb, data->Value.bin.lpb + data->Value.bin.cb);
            w.Attribute(kLevelAttachment, attAttachData, bytes);
            // The data has gone out as attAttachData, so it is taken from the property block to
            // avoid writing it twice; a pure stream keeps it there. The bytes were copied first,
            // and data is no longer valid after the erase.
            props.erase(props.begin() + (data - props.data()));
          }
        }
        w.Attribute(kLevelAttachment, attAttachment, PropBlock(props, attach));
      }
      // Reached on success and on failure alike, and only after PropBlock has read the values that
      // point into this block.
      MAPIFreeBuffer(attachBlock);
      attach->Release();
    }
    FreeProws(rows);
    if (FAILED(hr)) return hr;
  }
  *out = std::move(w.Data());
  return S_OK;
}

}  // namespace zt::mapi::tnef
