// The attributes of the TNEF stream as its public description gives them:
// the signature, the two levels, the attribute identifiers (data type in
// the high word) and the reader and writer of attribute and property
// records.
#ifndef ZT_PLATFORM_MAPI_TNEF_FORMAT_H
#define ZT_PLATFORM_MAPI_TNEF_FORMAT_H
#pragma GCC visibility push(default)

#include <cstdint>
#include <string>
#include <vector>

#include "platform/mapi/mapi_interfaces.h"

namespace zt::mapi::tnef {

// Builds and parses the little-endian byte layout of TNEF. Writer appends to one growing vector
// and frames a finished block of data as an attribute. Reader walks a borrowed buffer with a
// single position and a failure flag that stays set, so a caller can read several fields in a row
// and test Ok once before using them.
inline constexpr uint32_t kSignature = 0x223E9F78;
inline constexpr uint8_t kLevelMessage = 1;
inline constexpr uint8_t kLevelAttachment = 2;

// Att(kAtpText, 0x800C) gives 0x0002800C, which U32 writes as 0C 80 02 00. The id is not masked,
// so it must fit in 16 bits or it would spill into the type.
constexpr uint32_t Att(uint32_t type, uint32_t id) { return (type << 16) | id; }
inline constexpr uint32_t kAtpTriples = 0x0000, kAtpString = 0x0001, kAtpText = 0x0002,
                          kAtpDate = 0x0003, kAtpShort = 0x0004, kAtpLong = 0x0005,
                          kAtpByte = 0x0006, kAtpWord = 0x0007, kAtpDword = 0x0008;

inline constexpr uint32_t attFrom = Att(kAtpTriples, 0x8000);
inline constexpr uint32_t attSubject = Att(kAtpString, 0x8004);
inline constexpr uint32_t attDateSent = Att(kAtpDate, 0x8005);
inline constexpr uint32_t attDateRecd = Att(kAtpDate, 0x8006);
inline constexpr uint32_t attMessageStatus = Att(kAtpByte, 0x8007);
inline constexpr uint32_t attMessageClass = Att(kAtpWord, 0x8008);
inline constexpr uint32_t attMessageID = Att(kAtpString, 0x8009);
inline constexpr uint32_t attBody = Att(kAtpText, 0x800C);
inline constexpr uint32_t attPriority = Att(kAtpShort, 0x800D);
inline constexpr uint32_t attAttachData = Att(kAtpByte, 0x800F);
inline constexpr uint32_t attAttachTitle = Att(kAtpString, 0x8010);
inline constexpr uint32_t attAttachMetaFile = Att(kAtpByte, 0x8011);
inline constexpr uint32_t attAttachCreateDate = Att(kAtpDate, 0x8012);
inline constexpr uint32_t attAttachModifyDate = Att(kAtpDate, 0x8013);
inline constexpr uint32_t attDateModified = Att(kAtpDate, 0x8020);
inline constexpr uint32_t attAttachTransportFilename = Att(kAtpByte, 0x9001);
inline constexpr uint32_t attAttachRenddata = Att(kAtpByte, 0x9002);
inline constexpr uint32_t attMAPIProps = Att(kAtpByte, 0x9003);
inline constexpr uint32_t attRecipTable = Att(kAtpByte, 0x9004);
inline constexpr uint32_t attAttachment = Att(kAtpByte, 0x9005);
inline constexpr uint32_t attTnefVersion = Att(kAtpDword, 0x9006);
inline constexpr uint32_t attOemCodepage = Att(kAtpByte, 0x9007);

inline constexpr uint32_t kTnefVersion = 0x00010000;
inline constexpr uint32_t kCodePage = 1252;
inline constexpr uint16_t kAttachTypeFile = 1;

// Sum of the bytes, modulo 65536: each attribute's checksum.
uint16_t Checksum(const uint8_t* data, size_t size);

// Little-endian output.
class Writer {
 public:
  void U8(uint8_t v) { bytes_.push_back(v); }
  void U16(uint16_t v) {
    U8(static_cast<uint8_t>(v));
    U8(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    U16(static_cast<uint16_t>(v));
    U16(static_cast<uint16_t>(v >> 16));
  }
  void U64(uint64_t v) {
    U32(static_cast<uint32_t>(v));
    U32(static_cast<uint32_t>(v >> 32));
  }
  // The source must not lie inside this writer's own vector, since the insert may reallocate it.
  void Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
  }
  // Pads by the size of the whole buffer, not of the last field: at 6 bytes it adds two zeros, at
  // 8 none.
  void PadTo4() {
    while (bytes_.size() % 4) U8(0);
  }
  // An attribute: level, id, length, data, checksum.
  void Attribute(uint8_t level, uint32_t id, const std::vector<uint8_t>& data) {
    U8(level);
    U32(id);
    // Length and checksum cover the data alone, so n bytes of data take 11 + n bytes in the
    // stream.
    U32(static_cast<uint32_t>(data.size()));
    Bytes(data.data(), data.size());
    U16(Checksum(data.data(), data.size()));
  }
  std::vector<uint8_t>& Data() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// Bounded little-endian input: every read checks what is left, and a
// failed read leaves the reader failed.
class Reader {
 public:
  // The buffer is borrowed and must outlive the reader and the pointers Bytes returns.
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Ok() const { return ok_; }
  // Zero after a failure, so a loop that runs while something is left also ends on broken input.
  size_t Left() const { return ok_ ? size_ - pos_ : 0; }
  bool AtEnd() const { return ok_ && pos_ == size_; }
  // Take has already moved the position, hence the index back. A failed read gives 0 like a stored
  // zero; only Ok tells them apart.
  uint8_t U8() { return Take(1) ? data_[pos_ - 1] : 0; }
  uint16_t U16() {
    if (!Take(2)) return 0;
    return static_cast<uint16_t>(data_[pos_ - 2] | (data_[pos_ - 1] << 8));
  }
  uint32_t U32() {
    // Separate statements fix the order, low half first. If only the low half is left, its value
    // is still returned, but the reader has failed.
    uint32_t lo = U16();
    uint32_t hi = U16();
    return lo | (hi << 16);
  }
  uint64_t U64() {
    uint64_t lo = U32();
    uint64_t hi = U32();
    return lo | (hi << 32);
  }
  const uint8_t* Bytes(size_t n) { return Take(n) ? data_ + pos_ - n : nullptr; }
  void Skip(size_t n) { Take(n); }
  // n is the length of the field just read. For 5 it skips 3; for 8 the outer modulo turns 4 into
  // 0.
  void SkipPad(size_t n) { Skip((4 - n % 4) % 4); }
  void Fail() { ok_ = false; }

 private:
  bool Take(size_t n) {
    // Comparing with what is left cannot wrap for a huge n, as pos_ + n could; pos_ never passes
    // size_.
    if (!ok_ || n > size_ - pos_) {
      ok_ = false;
      return false;
    }
    pos_ += n;
    return true;
  }
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace zt::mapi::tnef

#pragma GCC visibility pop
#endif
