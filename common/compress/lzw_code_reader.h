// Reads the codes of a .Z stream group by group: a group is as many bytes as
// the current width has bits, and a new one starts whenever the width
// changes or a CLEAR was read, as the encoder wrote them.
#ifndef ZT_COMMON_COMPRESS_LZW_CODE_READER_H
#define ZT_COMMON_COMPRESS_LZW_CODE_READER_H

#include <cstdint>
#include <cstring>

#include "common/compress/lc_io.h"
#include "common/compress/lzw_format.h"

namespace lzw {

class CodeReader {
 public:
  explicit CodeReader(InputChunks& input) : input_(input) {}

  // One byte of the header, or -1 at the end of input.
  int ReadByte() {
    if (avail_ == 0 && !Refill()) return -1;
    --avail_;
    return *p_++;
  }

  // Sets the stream's largest width (at least 1) after the header.
  void SetMaxBits(int maxBits) {
    maxBits_ = maxBits;
    maxMaxCode_ = uint32_t{1} << maxBits;
  }
  uint32_t MaxMaxCode() const { return maxMaxCode_; }

  // The next code, given the decoder's next free code (which decides width
  // growth), or -1 at the end of the stream.
  int32_t Next(uint32_t freeEnt) {
    if (clearFlag_ || bitPos_ >= bitLimit_ || freeEnt > maxCode_) {
      if (freeEnt > maxCode_) {
        if (nBits_ < maxBits_) ++nBits_;
        maxCode_ = nBits_ >= maxBits_ ? maxMaxCode_ : MaxCode(nBits_);
      }
      if (clearFlag_) {
        nBits_ = kInitBits;
        maxCode_ = MaxCode(kInitBits);
        clearFlag_ = false;
      }
      do {
        if (!LoadGroup()) return -1;
      } while (bitLimit_ == 0);
    }
    const unsigned char* q = group_ + (bitPos_ >> 3);
    uint32_t window = uint32_t{q[0]} | (uint32_t{q[1]} << 8) | (uint32_t{q[2]} << 16);
    uint32_t code = (window >> (bitPos_ & 7)) & ((uint32_t{1} << nBits_) - 1);
    bitPos_ += static_cast<uint32_t>(nBits_);
    return static_cast<int32_t>(code);
  }

  // A CLEAR was read: the next code starts a new group at the first width.
  void Clear() { clearFlag_ = true; }

  bool Failed() const { return input_.Failed(); }

 private:
  bool Refill() {
    size_t n = 0;
    if (!input_.Next(&p_, &n)) return false;
    avail_ = n;
    return true;
  }

  // Reads up to nBits_ bytes; bitLimit_ then bounds the offsets at which a
  // whole code starts. false when no byte is left.
  bool LoadGroup() {
    size_t want = static_cast<size_t>(nBits_);
    size_t got = 0;
    // Codes are read three bytes at a time, so the group is used in place
    // only when two more bytes follow it.
    if (avail_ >= want + 2) {
      group_ = p_;
      got = want;
      p_ += want;
      avail_ -= want;
    } else {
      memset(local_, 0, sizeof local_);
      while (got < want && (avail_ > 0 || Refill())) {
        size_t take = avail_ < want - got ? avail_ : want - got;
        memcpy(local_ + got, p_, take);
        got += take;
        p_ += take;
        avail_ -= take;
      }
      if (got == 0) return false;
      group_ = local_;
    }
    bitPos_ = 0;
    uint32_t bits = static_cast<uint32_t>(got * 8);
    uint32_t width = static_cast<uint32_t>(nBits_);
    bitLimit_ = bits >= width ? bits - (width - 1) : 0;
    return true;
  }

  InputChunks& input_;
  const unsigned char* p_ = nullptr;
  size_t avail_ = 0;

  const unsigned char* group_ = nullptr;
  unsigned char local_[kMaxBits + 8] = {};
  uint32_t bitPos_ = 0;
  uint32_t bitLimit_ = 0;

  int nBits_ = kInitBits;
  int maxBits_ = kMaxBits;
  uint32_t maxCode_ = MaxCode(kInitBits);
  uint32_t maxMaxCode_ = kMaxMaxCode;
  bool clearFlag_ = false;
};

}  // namespace lzw

#endif
