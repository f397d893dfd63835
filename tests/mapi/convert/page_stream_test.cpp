// The page stream over a server page block, and the voice file as WAVE.
#include "mapi/convert/page_stream.h"

#include <cstdio>

#include "mapi/convert/raw_to_wav.h"
#include "tests/mapi/providers/document_fixture.h"

namespace zttest {
namespace {

using PageStreamTest = DocumentTest;

// Reads from the current position to the end. The stream answers S_OK with a count of 0 at its
// end, so the loop must stop on the count; testing the status alone would never finish.
Bytes ReadAll(IStream* stream) {
  Bytes bytes;
  uint8_t chunk[4096];
  ULONG got = 0;
  while (stream->Read(chunk, sizeof chunk, &got) == S_OK && got > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  return bytes;
}

LARGE_INTEGER At(LONGLONG offset) {
  LARGE_INTEGER at{};
  at.QuadPart = offset;
  return at;
}

TEST_F(PageStreamTest, AHundredKilobyteBlockLoadsAndSavesInPiecesOfTheBlockSizeByteForByte) {
  const Bytes block = Pattern(100 * 1024);
  const int32_t faxid = AddDocument(kPotDesk, {{{1, 15}, block}});
  // The stream takes the page type (15) before the page number (1), the reverse of AddDocument's
  // key and of PageOf.
  auto* stream = new CPCTStream(session_.get(), faxid, kPotDesk, 15, 1);
  const int gets = GetCalls();
  ASSERT_EQ(stream->Init(), S_OK);
  // 102400 bytes in pieces of 1488 make 68 full pieces and a rest, so 69 gets, and Init makes one
  // more call than that.
  EXPECT_EQ(GetCalls() - gets, 1 + (100 * 1024 + 1487) / 1488);
  EXPECT_EQ(ReadAll(stream), block);

  // Change the middle and save: the server holds the changed block.
  Bytes changed = block;
  for (size_t i = 50000; i < 50100; ++i) changed[i] ^= 0xFF;
  // ReadAll left the position at the end, so without this Seek the write would append.
  ASSERT_EQ(stream->Seek(At(50000), STREAM_SEEK_SET, nullptr), S_OK);
  ASSERT_EQ(stream->Write(changed.data() + 50000, 100, nullptr), S_OK);
  const int puts = PutCalls();
  ASSERT_EQ(stream->Save(), S_OK);
  // Save sends the whole block again, 69 pieces, although only 100 bytes changed.
  EXPECT_EQ(PutCalls() - puts, (100 * 1024 + 1487) / 1488);
  EXPECT_EQ(PageOf(faxid, 1, 15), changed);
  // This drops the only reference and the object frees itself, hence no delete.
  EXPECT_EQ(stream->Release(), 0u);
}

TEST_F(PageStreamTest, AMissingBlockIsAnEmptyStreamAndAFailedTransferAnError) {
  const int32_t faxid = AddDocument(kPotDesk, {});
  auto* stream = new CPCTStream(session_.get(), faxid, kPotDesk, 11, 1);
  // Starts at 1 so that the 0 expected after Init must have been written by Read.
  ULONG got = 1;
  char byte;
  EXPECT_EQ(stream->Read(&byte, 1, &got), E_UNEXPECTED);  // not loaded yet
  ASSERT_EQ(stream->Init(), S_OK);
  EXPECT_EQ(stream->Read(&byte, 1, &got), S_OK);
  EXPECT_EQ(got, 0u);
  ASSERT_EQ(stream->Write("TNEF", 4, nullptr), S_OK);
  ASSERT_EQ(stream->Save(), S_OK);
  EXPECT_EQ(PageOf(faxid, 1, 11), BytesOf("TNEF"));

  server().SetFault("alpha", 60, Fault::Refuse(0));
  EXPECT_EQ(stream->Save(), MAPI_E_NO_ACCESS);
  // A dropped call fails; the next call goes over a new connection.
  server().SetFault("alpha", 60, Fault::Drop());
  EXPECT_EQ(stream->Save(), MAPI_E_NETWORK_ERROR);
  EXPECT_EQ(stream->Init(), S_OK);
  stream->Release();
}

TEST(RawToWav, AFileShorterThanTheVoiceHeaderIsRefused) {
  ScratchDir dir("zt-raw2wav");
  std::FILE* input = std::tmpfile();
  ASSERT_NE(input, nullptr);
  std::fwrite(Pattern(255).data(), 1, 255, input);
  // C requires a positioning call between writing and reading the same stream, and the reader must
  // begin at the first byte.
  std::rewind(input);
  EXPECT_EQ(raw2wav(input, dir.PathOf("short.wav").c_str()), 2);
  std::fclose(input);
  EXPECT_FALSE(std::filesystem::exists(dir.PathOf("short.wav")));
}

}  // namespace
}  // namespace zttest
