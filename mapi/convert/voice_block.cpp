/*
 * Builds a voice block in memory by placing a filled-in header before the samples.
 */
#include "mapi/convert/voice_block.h"

#include "platform/audio/voice_conversion.h"

namespace {

// Shifting makes the byte order independent of the machine: 256 becomes 0, 0, 1, 0.
void PutBig32(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value >> 24);
  at[1] = static_cast<uint8_t>(value >> 16);
  at[2] = static_cast<uint8_t>(value >> 8);
  at[3] = static_cast<uint8_t>(value);
}

}  // namespace

std::vector<uint8_t> MakeVoiceBlock(const std::vector<uint8_t>& ulaw) {
  // The vector starts zeroed, so header bytes from 20 on need no writing.
  std::vector<uint8_t> block(kVoiceHeaderBytes);
  PutBig32(&block[0], kVoiceHeaderBytes);
  PutBig32(&block[4], kVoiceCodingUlaw);
  PutBig32(&block[8], zt::audio::kVoiceRate);
  PutBig32(&block[12], 1);
  PutBig32(&block[16], static_cast<uint32_t>(ulaw.size()));
  block.insert(block.end(), ulaw.begin(), ulaw.end());
  return block;
}
