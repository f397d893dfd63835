// The ITnef object: what AddProps, SetProps and EncodeRecips choose is
// written by Finish; ExtractProps reads the stream into the message.
#include "platform/mapi/tnef.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "platform/com/com_object.h"
#include "platform/mapi/tnef_codec.h"

namespace zt::mapi {
namespace {

// Streams larger than this are refused rather than read into memory.
constexpr ULONGLONG kMaxStream = 1ull << 30;

// Works in one direction for its whole life, set by TNEF_ENCODE in the flags given at
// construction; methods of the other direction answer MAPI_E_NO_SUPPORT, except Finish, which
// succeeds with nothing to do. When encoding, AddProps, SetProps and EncodeRecips only gather
// state and touch no stream, so they have to come before Finish, which builds the whole stream in
// memory and then writes it out. When decoding, ExtractProps does all the work in one call.
class Tnef final : public zt::com::ComObject<Tnef, ITnef> {
 public:
  Tnef(IStream* stream, IMessage* message, ULONG flags, WORD key)
      : stream_(stream), message_(message), flags_(flags), key_(key) {
    stream_->AddRef();
    message_->AddRef();
  }
  ~Tnef() override {
    if (recipients_) recipients_->Release();
    MAPIFreeBuffer(extraBlock_);
    message_->Release();
    stream_->Release();
  }

  HRESULT GetLastError(HRESULT, ULONG, LPMAPIERROR* error) override {
    if (error == nullptr) return MAPI_E_INVALID_PARAMETER;
    *error = nullptr;
    return S_OK;
  }
  HRESULT AddProps(ULONG flags, ULONG, LPVOID, LPSPropTagArray list) override {
    if (!Encoding()) return MAPI_E_NO_SUPPORT;
    if (!(flags & (TNEF_PROP_INCLUDE | TNEF_PROP_EXCLUDE)) ||
        ((flags & TNEF_PROP_INCLUDE) && (flags & TNEF_PROP_EXCLUDE)))
      return MAPI_E_INVALID_PARAMETER;
    if ((flags & TNEF_PROP_INCLUDE) && list == nullptr) return MAPI_E_INVALID_PARAMETER;
    selection_.Add(flags, list);
    return S_OK;
  }
  HRESULT ExtractProps(ULONG flags, LPSPropTagArray list, LPSTnefProblemArray* problems) override {
    if (problems) *problems = nullptr;
    if (Encoding()) return MAPI_E_NO_SUPPORT;
    if ((flags & TNEF_PROP_INCLUDE) && list == nullptr) return MAPI_E_INVALID_PARAMETER;
    tnef::Selection selection;
    // Without a choice of its own, decoding takes everything.
    selection.Add((flags & TNEF_PROP_INCLUDE) ? flags : (flags | TNEF_PROP_EXCLUDE), list);
    std::vector<uint8_t> bytes;
    HRESULT hr = ReadRest(&bytes);
    if (FAILED(hr)) return hr;
    return tnef::Decode(bytes.data(), bytes.size(), selection, message_);
  }
  HRESULT Finish(ULONG, WORD* key, LPSTnefProblemArray* problems) override {
    if (problems) *problems = nullptr;
    if (!Encoding()) return S_OK;  // a decoder has nothing left to do
    std::vector<uint8_t> bytes;
    // TNEF_COMPATIBILITY (0x00030000) contains the TNEF_PURE bit (0x00010000), so a test of that
    // bit alone would take a compatibility stream for a pure one. Both masks are compared in full.
    HRESULT hr = tnef::Encode(message_, selection_, extra_, recipients_, (flags_ & TNEF_PURE) == TNEF_PURE &&
                                                                         (flags_ & TNEF_COMPATIBILITY) != TNEF_COMPATIBILITY,
                              key_, &bytes);
    if (FAILED(hr)) return hr;
    size_t done = 0;
    while (done < bytes.size()) {
      // Write takes a ULONG count and may accept less than it was offered, so the loop advances by
      // what was written. A success that wrote nothing ends it, as it would otherwise spin
      // forever.
      ULONG piece = static_cast<ULONG>(std::min<size_t>(bytes.size() - done, 1u << 20));
      ULONG written = 0;
      hr = stream_->Write(bytes.data() + done, piece, &written);
      if (FAILED(hr)) return hr;
      if (written == 0) return STG_E_MEDIUMFULL;
      done += written;
    }
    if (key) *key = key_;
    return stream_->Commit(STGC_DEFAULT);
  }
  HRESULT OpenTaggedBody(LPMESSAGE, ULONG, LPSTREAM* stream) override {
    if (stream) *stream = nullptr;
    return MAPI_E_NO_SUPPORT;
  }
  HRESULT SetProps(ULONG, ULONG elem, ULONG count, LPSPropValue values) override {
    if (!Encoding()) return MAPI_E_NO_SUPPORT;
    if (elem != 0) return MAPI_E_NO_SUPPORT;  // values for the message only
    if (count > 0 && values == nullptr) return MAPI_E_INVALID_PARAMETER;
    // The earlier values and the new ones are duplicated together into one block, so values from
    // repeated calls add up. The old block is freed only after the copy has succeeded, because the
    // entries in all still point into it; on failure the earlier values stay in force.
    std::vector<SPropValue> all = extra_;
    all.insert(all.end(), values, values + count);
    LPSPropValue copy = nullptr;
    HRESULT hr = ScDupPropset(static_cast<int>(all.size()), all.data(), MAPIAllocateBuffer, &copy);
    if (FAILED(hr)) return hr;
    MAPIFreeBuffer(extraBlock_);
    extraBlock_ = copy;
    extra_.assign(copy, copy + all.size());
    return S_OK;
  }
  HRESULT EncodeRecips(ULONG, LPMAPITABLE table) override {
    if (!Encoding()) return MAPI_E_NO_SUPPORT;
    LPMAPITABLE chosen = table;
    // The object owns one reference to the table either way: its own on the caller's table, or the
    // one GetRecipientTable gives. It is taken before the old table is released, so passing the
    // same table twice does not drop it in between.
    if (chosen) chosen->AddRef();
    else {
      HRESULT hr = message_->GetRecipientTable(0, &chosen);
      if (FAILED(hr)) return hr;
    }
    if (recipients_) recipients_->Release();
    recipients_ = chosen;
    return S_OK;
  }
  HRESULT FinishComponent(ULONG, ULONG, LPSPropTagArray, LPSPropValue, LPSPropTagArray,
                          LPSTnefProblemArray* problems) override {
    if (problems) *problems = nullptr;
    return MAPI_E_NO_SUPPORT;
  }

 private:
  bool Encoding() const { return (flags_ & TNEF_ENCODE) != 0; }

  HRESULT ReadRest(std::vector<uint8_t>* bytes) {
    uint8_t piece[65536];
    for (;;) {
      ULONG got = 0;
      HRESULT hr = stream_->Read(piece, sizeof piece, &got);
      if (FAILED(hr)) return hr;
      if (got == 0) return S_OK;
      // Tested before the insert, so the buffer never grows past the limit.
      if (bytes->size() + got > kMaxStream) return MAPI_E_NOT_ENOUGH_MEMORY;
      bytes->insert(bytes->end(), piece, piece + got);
    }
  }

  IStream* stream_;
  IMessage* message_;
  ULONG flags_;
  WORD key_;
  // Starts with neither side chosen, so without AddProps none of the message's own values are
  // written.
  tnef::Selection selection_;
  // Shallow copies whose strings and arrays live in extraBlock_; the two must be replaced
  // together.
  std::vector<SPropValue> extra_;
  LPSPropValue extraBlock_ = nullptr;
  LPMAPITABLE recipients_ = nullptr;
};

// Keys when the caller gives none: differ from stream to stream.
WORD NextKey() {
  // The step is odd, so the low 16 bits run through all 65536 values before one returns: 0x1000,
  // 0xAE37, 0x4C6E and so on. Zero is turned into 1, since a zero key means that none was given.
  static std::atomic<unsigned> counter{0x1000};
  WORD key = static_cast<WORD>(counter.fetch_add(0x9E37) & 0xFFFF);
  return key ? key : 1;
}

}  // namespace
}  // namespace zt::mapi

HRESULT OpenTnefStream(LPVOID, LPSTREAM lpStream, LPSTR, ULONG ulFlags, LPMESSAGE lpMessage,
                       WORD wKeyVal, LPITNEF* lppTNEF) {
  if (lppTNEF == nullptr) return MAPI_E_INVALID_PARAMETER;
  *lppTNEF = nullptr;
  if (lpStream == nullptr || lpMessage == nullptr) return MAPI_E_INVALID_PARAMETER;
  WORD key = wKeyVal ? wKeyVal : zt::mapi::NextKey();
  zt::mapi::Tnef* tnef = zt::mapi::Tnef::New(lpStream, lpMessage, ulFlags, key);
  if (tnef == nullptr) return MAPI_E_NOT_ENOUGH_MEMORY;
  *lppTNEF = tnef;
  return S_OK;
}
