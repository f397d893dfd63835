// The buffered reader of a job's stream.
#include "print/processor/stream_reader.h"

#include <algorithm>
#include <cstring>

bool MemorySource::Read(uint8_t* buffer, size_t size, size_t* got) {
  *got = std::min(size, size_ - at_);
  if (*got) std::memcpy(buffer, data_ + at_, *got);
  at_ += *got;
  return true;
}

// A failed read and an empty one both set ended_, so the source is not asked again and later calls
// return false at once.
bool StreamReader::Refill() {
  if (ended_) return false;
  size_t got = 0;
  if (!source_->Read(buffer_.data(), buffer_.size(), &got) || got == 0) {
    ended_ = true;
    return false;
  }
  at_ = 0;
  count_ = got;
  return true;
}

size_t StreamReader::Take(uint8_t* out, size_t size) {
  size_t taken = 0;
  while (taken < size) {
    // One call may span several refills: with 10 bytes left, a request for 30 copies 10, refills
    // and goes on.
    if (at_ == count_ && !Refill()) break;
    const size_t n = std::min(size - taken, count_ - at_);
    if (out) std::memcpy(out + taken, buffer_.data() + at_, n);
    at_ += n;
    taken += n;
  }
  return taken;
}
