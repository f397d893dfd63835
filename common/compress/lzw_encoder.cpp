// The compressing run. The codes written follow the reference compressor
// exactly: the same dictionary, the same width changes and group flushes, the
// same ratio test and CLEAR points; only the dictionary's lookup structure is
// our own, and it finds the same strings.
#include <bit>
#include <cerrno>
#include <cstring>

#include "common/compress/lc_io.h"
#include "common/compress/lc_tables.h"
#include "common/compress/lzw_coders.h"
#include "common/compress/lzw_format.h"

namespace lzw {
namespace {

// Room the code packer may use past its position before it is flushed: two
// groups of 16 bytes and an 8-byte store.
constexpr size_t kPackMargin = 64;

// Number of zero bytes from p on, before end.
size_t CountZeros(const unsigned char* p, const unsigned char* end) {
  const unsigned char* q = p;
  while (end - q >= 8) {
    uint64_t word;
    memcpy(&word, q, 8);
    if (word != 0) {
      if constexpr (std::endian::native == std::endian::little) {
        return static_cast<size_t>(q - p) + static_cast<size_t>(std::countr_zero(word) / 8);
      }
      break;
    }
    q += 8;
  }
  while (q < end && *q == 0) ++q;
  return static_cast<size_t>(q - p);
}

class Encoder {
 public:
  Encoder(LcRun& run, EncoderTables& tables) : run_(run), t_(tables) {}

  int Run();

 private:
  void ClearTable(size_t slots) { memset(t_.slots, 0xFF, slots * sizeof t_.slots[0]); }
  bool Output(uint32_t code);
  void FlushGroup();
  bool FlushOutput();
  bool Finish();
  bool RatioTest();
  int64_t StreamLength() const {
    return static_cast<int64_t>(run_.blockLength) + (out_ - t_.output) + written_;
  }

  LcRun& run_;
  EncoderTables& t_;
  size_t hashMask_ = kHashSize - 1;
  int hashShift_ = 32 - kHashBits;

  // Runs of white: zeroRun[k] is the code of k zero bytes for k up to
  // longestZeroRun_ (all of them are entries when the longest is), so a run
  // of white is matched without a lookup per byte.
  uint32_t longestZeroRun_ = 1;

  // Code packing.
  unsigned char* out_ = nullptr;
  int64_t written_ = 0;  // bytes passed to a stream sink
  uint64_t acc_ = 0;
  int accBits_ = 0;
  int groupCodes_ = 0;
  int nBits_ = kInitBits;
  uint32_t maxCode_ = MaxCode(kInitBits);
  bool clearFlag_ = false;

  // Dictionary and ratio test.
  uint32_t freeEnt_ = kFirst;
  int64_t bytesOut_ = 3;  // counted the reference's way: whole groups written
  int64_t inCount_ = 1;
  int64_t checkpoint_ = kCheckGap;
  int64_t ratio_ = 0;
};

bool Encoder::FlushOutput() {
  size_t n = static_cast<size_t>(out_ - t_.output);
  out_ = t_.output;
  if (run_.sink == LcSinkKind::kFile) {
    written_ += static_cast<int64_t>(n);
    return WriteStream(run_, t_.output, n);
  }
  return AppendBlock(run_, t_.output, n);
}

// Writes the partly filled group out in full and starts the next group on a
// byte boundary.
void Encoder::FlushGroup() {
  if (groupCodes_ > 0) {
    if (accBits_ > 0) *out_++ = static_cast<unsigned char>(acc_);
    int written = (groupCodes_ * nBits_ + 7) / 8;
    for (; written < nBits_; ++written) *out_++ = 0;
    acc_ = 0;
    accBits_ = 0;
    groupCodes_ = 0;
    bytesOut_ += nBits_;
  }
}

inline bool Encoder::Output(uint32_t code) {
  acc_ |= static_cast<uint64_t>(code) << accBits_;
  accBits_ += nBits_;
  if constexpr (std::endian::native == std::endian::little) {
    memcpy(out_, &acc_, sizeof acc_);
    int whole = accBits_ >> 3;
    out_ += whole;
    acc_ >>= whole * 8;
    accBits_ &= 7;
  } else {
    while (accBits_ >= 8) {
      *out_++ = static_cast<unsigned char>(acc_);
      acc_ >>= 8;
      accBits_ -= 8;
    }
  }
  if (++groupCodes_ == 8) {  // eight codes fill nBits_ bytes exactly
    groupCodes_ = 0;
    bytesOut_ += nBits_;
  }
  if (freeEnt_ > maxCode_ || clearFlag_) {
    FlushGroup();
    if (clearFlag_) {
      nBits_ = kInitBits;
      clearFlag_ = false;
    } else {
      ++nBits_;
    }
    maxCode_ = nBits_ == kMaxBits ? kMaxMaxCode : MaxCode(nBits_);
  }
  if (static_cast<size_t>(out_ - t_.output) > kOutputChunk - kPackMargin) return FlushOutput();
  return true;
}

// Once the dictionary is full: empties it when the compression ratio has
// stopped improving since the last test.
bool Encoder::RatioTest() {
  checkpoint_ = inCount_ + kCheckGap;
  int64_t rat;
  if (inCount_ > 0x007FFFFF) {
    rat = bytesOut_ >> 8;
    rat = rat == 0 ? 0x7FFFFFFF : inCount_ / rat;
  } else {
    rat = (inCount_ << 8) / bytesOut_;
  }
  if (rat > ratio_) {
    ratio_ = rat;
    return true;
  }
  ratio_ = 0;
  ClearTable(hashMask_ + 1);
  memset(t_.lastChild, 0, 256 * sizeof t_.lastChild[0]);
  longestZeroRun_ = 1;
  freeEnt_ = kFirst;
  clearFlag_ = true;
  ++run_.clearsWritten;
  return Output(kClear);
}

bool Encoder::Finish() {
  if (accBits_ > 0) *out_++ = static_cast<unsigned char>(acc_);
  acc_ = 0;
  accBits_ = 0;
  return FlushOutput();
}

int Encoder::Run() {
  out_ = t_.output;
  *out_++ = kMagic1;
  *out_++ = kMagic2;
  *out_++ = static_cast<unsigned char>(kMaxBits | kBlockMode);

  // A memory input of n bytes makes fewer than n entries: a smaller table
  // is quicker to clear and stays in cache.
  if (run_.source == LcSourceKind::kMemory) {
    int bits = 10;
    size_t inputLength = run_.inLength + run_.inHeadLength;
    while (bits < kHashBits && (size_t{1} << (bits - 1)) < inputLength) ++bits;
    hashMask_ = (size_t{1} << bits) - 1;
    hashShift_ = 32 - bits;
  }
  ClearTable(hashMask_ + 1);

  InputChunks input(run_, t_.input, sizeof t_.input);
  const unsigned char* chunk = nullptr;
  size_t n = 0;
  bool started = false;
  uint32_t ent = 0;
  uint32_t entRun = 0;  // length of the prefix when it is all zero bytes, else 0
  t_.zeroRun[1] = 0;
  memset(t_.lastChild, 0, 256 * sizeof t_.lastChild[0]);
  // The loop keeps what it uses in locals: the tables' byte stores could
  // otherwise alias the members and force them to be read again.
  EncoderTables& t = t_;
  const size_t hashMask = hashMask_;
  const int hashShift = hashShift_;
  while (input.Next(&chunk, &n)) {
    const unsigned char* p = chunk;  // its address is not taken: kept in a register
    const unsigned char* const end = p + n;
    if (!started) {
      ent = *p++;
      entRun = ent == 0 ? 1 : 0;
      started = true;
    }
    // Input counted so far is inCount_ at `from` plus what p has passed.
    const unsigned char* const from = p;
    const int64_t countAtFrom = inCount_;
    while (p < end) {
      uint32_t c = *p;
      if (c == 0 && entRun > 0) {
        // Only as far as the dictionary's longest run, and one byte past it.
        size_t room = longestZeroRun_ - entRun;
        const unsigned char* stop = static_cast<size_t>(end - p) > room ? p + room + 1 : end;
        size_t zeros = CountZeros(p, stop);
        size_t step = zeros < room ? zeros : room;
        uint32_t to = entRun + static_cast<uint32_t>(step);
        ent = t.zeroRun[to];
        entRun = to;
        p += step;
        if (step == zeros) continue;  // the run ends inside the dictionary
        // Otherwise the next zero byte is not in the dictionary after it.
      }
      ++p;
      // Most strings go on the way they went last time.
      const uint32_t cached = t.lastChild[ent];
      if ((cached & 0xFF) == c && cached >= 256) {
        ent = cached >> 8;
        entRun = 0;
        continue;
      }
      const uint32_t key = (c << 16) | ent;
      size_t h = (key * 0x9E3779B1u) >> hashShift;
      for (;;) {
        const uint32_t slot = t.slots[h];
        if (slot == kHashEmpty) break;
        // No entry has prefix 0xFFFF (it would need a code past the last),
        // so only a real slot passes this test.
        if ((slot & 0xFFFF) == ent && t.slotByte[h] == c) {
          const uint32_t child = slot >> 16;
          t.lastChild[ent] = (child << 8) | c;
          ent = child;
          entRun = 0;
          goto next;
        }
        h = (h + 1) & hashMask;
      }
      if (!Output(ent)) return 1;
      if (freeEnt_ < kMaxMaxCode) {
        const uint32_t made = freeEnt_;
        t.slots[h] = (made << 16) | ent;
        t.slotByte[h] = static_cast<unsigned char>(c);
        t.lastChild[ent] = (made << 8) | c;
        t.lastChild[made] = 0;
        if (c == 0 && entRun > 0) t.zeroRun[++longestZeroRun_] = static_cast<uint16_t>(made);
        freeEnt_ = made + 1;
        if (made + 1 == kMaxMaxCode && run_.dictionaryFullAt < 0) run_.dictionaryFullAt = StreamLength();
      } else {
        inCount_ = countAtFrom + (p - from);
        if (inCount_ >= checkpoint_ && !RatioTest()) return 1;
      }
      ent = c;
      entRun = c == 0 ? 1 : 0;
    next:;
    }
    inCount_ = countAtFrom + (end - from);
  }
  if (input.Failed()) return 1;
  if (started && !Output(ent)) return 1;
  return Finish() ? 0 : 1;
}

}  // namespace

int CompressRun(LcRun& run) {
  Encoder encoder(run, *static_cast<EncoderTables*>(run.tables));
  return encoder.Run();
}

}  // namespace lzw
