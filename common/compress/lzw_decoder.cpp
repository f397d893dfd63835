// The decompressing run: header check, then the code loop over one of two
// string stores. Into a block (memory and bitmap sinks) a code's string is
// copied from where it was written before; into a stream it is copied from a
// window of recent output, or spelled out from the prefix chain once it has
// left the window.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/compress/lc_io.h"
#include "common/compress/lc_tables.h"
#include "common/compress/lzw_code_reader.h"
#include "common/compress/lzw_coders.h"
#include "common/compress/lzw_format.h"

namespace lzw {
namespace {

// Strings of the block store: each code is an offset and a length in the
// block; the previous string always ends where the current one starts.
class BlockStore {
 public:
  BlockStore(LcRun& run, BlockDecoderTables& t) : run_(run), t_(t) {}

  bool Literal(uint32_t c) {
    if (!Room(1)) return Stopped();
    size_t at = run_.blockLength;
    run_.block[at] = static_cast<unsigned char>(c);
    return Wrote(at, 1);
  }

  bool Known(uint32_t code) {
    const BlockString string = t_.string[code];
    return CopyFrom(string.offset, string.length, false);
  }

  // The code being defined: the previous string plus its own first byte.
  bool Repeat(uint32_t) { return CopyFrom(prevOffset_, prevLength_ + 1, true); }

  // Entry = previous string + first byte of the current one, which follows
  // it in the block.
  void Add(uint32_t entry) { t_.string[entry] = {prevOffset_, prevLength_ + 1}; }

  void Advance() {
    prevOffset_ = curOffset_;
    prevLength_ = curLength_;
  }

  bool Full() const { return full_; }
  bool Failed() const { return failed_; }

  bool Finish() {
    if (run_.sink == LcSinkKind::kBitmap) {
      if (!run_.bitmapSized) {
        free(run_.block);
        run_.block = nullptr;
        run_.blockLength = run_.blockCapacity = 0;
        return true;
      }
      // Never hand out what short-string copies left past the end.
      memset(run_.block + run_.blockLength, 0, run_.blockCapacity - run_.blockLength);
      if (run_.littleEndianHeader) RewriteHeaderBigEndian();
    }
    return true;
  }

 private:
  bool Stopped() const { return !failed_; }

  // Room for n more bytes: grows an unsized block; in a sized bitmap block
  // gives what is left (full_ once nothing is).
  bool Room(size_t n) {
    if (run_.sink == LcSinkKind::kBitmap && run_.bitmapSized) {
      if (run_.blockLength >= run_.bitmapSize) {
        full_ = true;
        return false;
      }
      return true;
    }
    if (run_.blockLength + n <= roomEnd_) return true;
    if (!ReserveBlock(run_, n)) {
      failed_ = true;
      return false;
    }
    // Until this end the block needs no growing (the bitmap sink's block
    // is replaced once sized, and then bounded above).
    roomEnd_ = run_.blockCapacity - kBlockSlack;
    if (roomEnd_ > kMaxBlockLength) roomEnd_ = kMaxBlockLength;
    return true;
  }

  size_t Fits(size_t n) const {
    if (run_.sink == LcSinkKind::kBitmap && run_.bitmapSized) {
      size_t left = run_.bitmapSize - run_.blockLength;
      return n < left ? n : left;
    }
    return n;
  }

  bool CopyFrom(uint32_t offset, uint32_t length, bool repeat) {
    if (!Room(length)) return Stopped();
    size_t at = run_.blockLength;
    unsigned char* dst = run_.block + at;
    const unsigned char* src = run_.block + offset;
    size_t n = Fits(length);
    // The source ends at or before the destination; a repeat's last byte is
    // the source's first.
    size_t body = repeat ? length - 1 : length;
    if (n == length && length <= 16) {
      unsigned char tmp[16];
      memcpy(tmp, src, 16);
      memcpy(dst, tmp, 16);
    } else {
      memcpy(dst, src, body < n ? body : n);
    }
    if (repeat && n == length) dst[body] = src[0];
    if (n < length) {
      run_.blockLength += n;
      full_ = true;
      return false;
    }
    return Wrote(at, length);
  }

  bool Wrote(size_t at, size_t length) {
    curOffset_ = static_cast<uint32_t>(at);
    curLength_ = static_cast<uint32_t>(length);
    run_.blockLength += length;
    if (run_.sink == LcSinkKind::kBitmap && !run_.bitmapSized && run_.blockLength >= 9) {
      if (!SizeBitmap(run_)) {
        failed_ = true;
        return false;
      }
      if (run_.blockLength >= run_.bitmapSize) full_ = true;
    }
    return !full_;
  }

  void RewriteHeaderBigEndian() {
    unsigned char* h = run_.block;
    for (int i = 0; i < 2; ++i, h += 4) {
      unsigned char b0 = h[0], b1 = h[1];
      h[0] = h[3];
      h[1] = h[2];
      h[2] = b1;
      h[3] = b0;
    }
  }

  LcRun& run_;
  BlockDecoderTables& t_;
  uint32_t prevOffset_ = 0, prevLength_ = 0;
  uint32_t curOffset_ = 0, curLength_ = 0;
  size_t roomEnd_ = 0;
  bool full_ = false;
  bool failed_ = false;
};

// Strings of the stream store: copied from a window of the output written
// last (which grows up to kMaxWindow, then keeps its later half when it
// fills), or, when a string has left the window, spelled backwards from the
// prefix chain. The window is written out in steps as it fills.
class StreamStore {
 public:
  StreamStore(LcRun& run, ChainDecoderTables& t, unsigned char* buffer, size_t size)
      : run_(run), t_(t), window_(buffer), capacity_(size - kCopySlack), fixed_(buffer) {}
  ~StreamStore() {
    if (window_ != fixed_) free(window_);
  }
  StreamStore(const StreamStore&) = delete;
  StreamStore& operator=(const StreamStore&) = delete;

  bool Literal(uint32_t c) {
    cur_ = c;
    if (!Room(1)) return false;
    window_[used_] = static_cast<unsigned char>(c);
    return Wrote(1);
  }

  bool Known(uint32_t code) {
    cur_ = code;
    ChainString& string = t_.string[code];
    if (!Room(string.length)) return false;
    // How far back from the window's end the string starts: exact, as no
    // entry that is not spell-only is 4 GiB old (see Sweep).
    const uint32_t start = string.start;
    const uint32_t end = static_cast<uint32_t>(base_ + used_);
    const uint32_t back = end - start;
    // The copy about to be written is the string's latest occurrence: the
    // entry points there from now on, so a string in use stays in the window
    // and is copied rather than spelled.
    string.start = end;
    if (start == kSpellOnly || back > used_) return Spell(code, t_.stack + sizeof t_.stack);
    Copy(window_ + (used_ - back), string.length);
    return Wrote(string.length);
  }

  // The code being defined: the previous string plus its own first byte.
  bool Repeat(uint32_t code) {
    cur_ = code;
    if (!Room(prevLength_ + 1)) return false;
    if (prevStart_ < base_) {
      unsigned char* top = t_.stack + sizeof t_.stack;
      *--top = finChar_;
      return Spell(prev_, top);
    }
    const unsigned char* src = window_ + (prevStart_ - base_);
    Copy(src, prevLength_);  // the source ends where the copy starts
    window_[used_ + prevLength_] = src[0];
    return Wrote(prevLength_ + 1);
  }

  // Entry = previous string + first byte of the current string, which
  // follows it in the stream.
  void Add(uint32_t entry) {
    t_.string[entry] = {static_cast<uint32_t>(prevStart_), static_cast<uint16_t>(prevLength_ + 1),
                        static_cast<uint16_t>(prev_)};
    t_.suffix[entry] = finChar_;
    entries_ = entry + 1;
  }

  void Advance() {
    prev_ = cur_;
    prevStart_ = curStart_;
    prevLength_ = curLength_;
  }

  bool Full() const { return false; }
  bool Failed() const { return failed_; }

  bool Finish() { return WriteOut(); }

 private:
  // Past the window's end, so short strings move as one 16-byte block.
  static constexpr size_t kCopySlack = 16;
  static constexpr size_t kMaxWindow = size_t{1} << 20;
  // Output goes to the stream in large writes: into a file each write call
  // costs the kernel far more than copying its bytes.
  static constexpr size_t kWriteStep = 512 * 1024;
  // Output between sweeps; any gap well below 4 GiB keeps starts exact.
  static constexpr uint64_t kSweepGap = uint64_t{1} << 22;

  void Copy(const unsigned char* src, uint32_t length) {
    unsigned char* dst = window_ + used_;
    if (length <= 16) {
      unsigned char tmp[16];
      memcpy(tmp, src, 16);
      memcpy(dst, tmp, 16);
    } else {
      memcpy(dst, src, length);
    }
  }

  // The string just put at the window's end: it becomes the current one.
  bool Wrote(uint32_t length) {
    finChar_ = window_[used_];
    curStart_ = base_ + used_;
    curLength_ = length;
    used_ += length;
    if (used_ - written_ >= kWriteStep) return WriteOut();
    return true;
  }

  bool Spell(uint32_t code, unsigned char* top) {
    unsigned char* sp = top;
    while (code >= 256) {
      // Chains shorten towards a byte in any stream this decoder accepts;
      // the bound keeps a corrupt one from running away.
      if (sp == t_.stack) return Corrupt();
      *--sp = t_.suffix[code];
      code = t_.string[code].prefix;
    }
    if (sp == t_.stack) return Corrupt();
    *--sp = static_cast<unsigned char>(code);
    const size_t n = static_cast<size_t>(t_.stack + sizeof t_.stack - sp);
    memcpy(window_ + used_, sp, n);
    return Wrote(static_cast<uint32_t>(n));
  }

  // Room for n more bytes at the window's end: the window grows, or writes
  // out what it holds and keeps its later half.
  bool Room(size_t n) {
    if (used_ + n <= capacity_) [[likely]]
      return true;
    return MakeRoom(n);
  }

  [[gnu::noinline]] bool MakeRoom(size_t n) {
    if (!WriteOut()) return false;
    // Past the run's own buffer the window takes its largest size at once:
    // its pages are only touched as output reaches them, and what it holds
    // is not copied again at each doubling.
    size_t wanted = window_ == fixed_ ? kMaxWindow : capacity_ * 2;
    while (wanted < used_ + n) wanted *= 2;
    if (wanted <= kMaxWindow) {
      if (auto* grown = static_cast<unsigned char*>(malloc(wanted + kCopySlack))) {
        memcpy(grown, window_, used_);
        if (window_ != fixed_) free(window_);
        window_ = grown;
        capacity_ = wanted;
        return true;
      }
    }
    size_t keep = used_ / 2;
    if (keep + n > capacity_) keep = capacity_ > n ? capacity_ - n : 0;
    memmove(window_, window_ + used_ - keep, keep);
    base_ += used_ - keep;
    used_ = written_ = keep;
    if (base_ >= nextSweep_) Sweep();
    return true;
  }

  // Marks the entries whose strings have left the window spell-only, so
  // that every other entry's start stays within 32 bits of the window's end
  // however long the stream runs. Entries past the last one made are not
  // read before they are made again.
  void Sweep() {
    const uint32_t end = static_cast<uint32_t>(base_ + used_);
    for (uint32_t e = 256; e < entries_; ++e) {
      ChainString& string = t_.string[e];
      if (string.start != kSpellOnly && end - string.start > used_) string.start = kSpellOnly;
    }
    nextSweep_ = base_ + kSweepGap;
  }

  bool WriteOut() {
    const size_t n = used_ - written_;
    if (n == 0) return true;
    const unsigned char* from = window_ + written_;
    written_ = used_;
    return WriteStream(run_, from, n) ? true : Failure();
  }

  bool Failure() {
    failed_ = true;
    return false;
  }
  bool Corrupt() {
    run_.error = EINVAL;
    return Failure();
  }

  LcRun& run_;
  ChainDecoderTables& t_;
  unsigned char* window_;
  size_t capacity_;
  unsigned char* const fixed_;  // the run's own buffer, used until the window grows
  uint64_t base_ = 0;           // stream position of window_[0]
  uint64_t nextSweep_ = kSweepGap;
  uint32_t entries_ = 256;  // one past the last entry made
  size_t used_ = 0;
  size_t written_ = 0;  // of used_, the bytes already written out
  unsigned char finChar_ = 0;
  uint32_t prev_ = 0, cur_ = 0;
  uint64_t prevStart_ = 0, curStart_ = 0;
  uint32_t prevLength_ = 0, curLength_ = 0;
  bool failed_ = false;
};

int Corrupt(LcRun& run) {
  run.error = EINVAL;
  return 1;
}

// The code loop, common to both stores. Codes past the next free one, the
// next free one when no entry is being made (nothing to define it), and
// anything but a byte where a stream can only hold a byte (its first code,
// the code after a CLEAR), make the stream corrupt.
template <class Store>
int DecodeCodes(LcRun& run, CodeReader& reader, bool blockMode, Store& store) {
  const uint32_t maxMaxCode = reader.MaxMaxCode();
  uint32_t freeEnt = blockMode ? kFirst : 256;
  int32_t code = reader.Next(freeEnt);
  if (code < 0) return reader.Failed() ? 1 : (store.Finish() ? 0 : 1);
  if (code > 255) return Corrupt(run);
  store.Literal(static_cast<uint32_t>(code));
  store.Advance();
  while (!store.Failed() && !store.Full()) {
    code = reader.Next(freeEnt);
    if (code < 0) break;
    uint32_t c = static_cast<uint32_t>(code);
    if (c == kClear && blockMode) {
      freeEnt = 256;
      reader.Clear();
      code = reader.Next(freeEnt);
      if (code < 0) break;
      c = static_cast<uint32_t>(code);
      if (c > 255) return Corrupt(run);
    }
    if (c < 256) {
      store.Literal(c);
    } else if (c < freeEnt) {
      store.Known(c);
    } else if (c == freeEnt && freeEnt < maxMaxCode) {
      store.Repeat(c);
    } else {
      return Corrupt(run);
    }
    if (freeEnt < maxMaxCode) store.Add(freeEnt++);
    store.Advance();
  }
  if (store.Failed() || reader.Failed()) return 1;
  return store.Finish() ? 0 : 1;
}

}  // namespace

int DecompressRun(LcRun& run) {
  auto& tables = *static_cast<DecoderTables*>(run.tables);
  InputChunks input(run, tables.input, sizeof tables.input);
  CodeReader reader(input);

  // The second byte is only read when the first is right.
  if (reader.ReadByte() != kMagic1 || reader.ReadByte() != kMagic2) {
    if (reader.Failed()) return 1;
    fprintf(stderr, "not in compressed format\n");
    run.error = EINVAL;
    return 1;
  }
  int flags = reader.ReadByte();
  if (reader.Failed()) return 1;
  int maxBits = flags & kBitsMask;  // end of input reads as all bits set
  bool blockMode = (flags & kBlockMode) != 0;
  if (maxBits > kMaxBits) {
    fprintf(stderr, "compressed with %d bits, can only handle %d bits\n", maxBits, kMaxBits);
    run.error = EINVAL;
    return 1;
  }
  reader.SetMaxBits(maxBits);

  if (run.sink == LcSinkKind::kFile) {
    StreamStore store(run, tables.chain, tables.output, sizeof tables.output);
    return DecodeCodes(run, reader, blockMode, store);
  }
  BlockStore store(run, tables.block);
  return DecodeCodes(run, reader, blockMode, store);
}

}  // namespace lzw
