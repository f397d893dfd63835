// The print processor's reader of a job's byte stream: a 128 KB buffer
// refilled by one read of the source at a time.
#ifndef ZT_PRINT_PROCESSOR_STREAM_READER_H
#define ZT_PRINT_PROCESSOR_STREAM_READER_H

#include <cstddef>
#include <cstdint>
#include <vector>

// Where the bytes come from: a spooler job, or memory in tests.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to size bytes into buffer; *got 0 at the end. False when the read
  // failed.
  virtual bool Read(uint8_t* buffer, size_t size, size_t* got) = 0;
};

// Bytes held in memory.
class MemorySource : public ByteSource {
 public:
  MemorySource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Read(uint8_t* buffer, size_t size, size_t* got) override;

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

class StreamReader {
 public:
  static constexpr size_t kBufferBytes = 131072;

  explicit StreamReader(ByteSource* source) : source_(source), buffer_(kBufferBytes) {}

  // The next byte; false at the end of the stream or when a read failed
  // (and from then on).
  bool Next(uint8_t* byte) {
    if (at_ == count_ && !Refill()) return false;
    *byte = buffer_[at_++];
    return true;
  }

  // Up to size of the next bytes into out (null: skipped); fewer only at
  // the end of the stream.
  size_t Take(uint8_t* out, size_t size);

 private:
  bool Refill();

  ByteSource* source_;
  std::vector<uint8_t> buffer_;
  size_t at_ = 0;
  size_t count_ = 0;
  bool ended_ = false;
};

#endif
