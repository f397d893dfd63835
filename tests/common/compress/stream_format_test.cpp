// The stream layout, its refusals, and how the decoder treats streams that
// are short, corrupt, or carry a page header in either byte order.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "tests/common/compress/compress_helpers.h"
#include "tests/common/compress/fax_page_corpus.h"

namespace {

// Packs 9-bit codes after a header the way the encoder does: least
// significant bit first, and a CLEAR ends its group (9 bytes from the
// group's start) so the next code starts a new one.
Bytes PackNineBitCodes(const std::vector<uint32_t>& codes, unsigned char flags = 0x90) {
  // Two magic bytes, then the flags: the top bit turns on block mode and the low five bits give
  // the largest code width, so 0x90 means block mode with up to 16 bits.
  Bytes out = {0x1F, 0x9D, flags};
  size_t groupStart = out.size();
  uint64_t acc = 0;
  int bits = 0;
  int inGroup = 0;
  for (uint32_t code : codes) {
    // New codes go above the bits still waiting. For 'a', 257, 'b' the bytes are 0x61, 0x02, 0x8A,
    // and the last 3 bits leave as 0x01 after the loop.
    acc |= uint64_t{code} << bits;
    bits += 9;
    while (bits >= 8) {
      out.push_back(static_cast<unsigned char>(acc));
      acc >>= 8;
      bits -= 8;
    }
    // Eight codes of 9 bits are 72 bits, exactly 9 bytes, so a full group leaves no waiting bits
    // and the next one starts on a byte.
    if (++inGroup == 8) {
      inGroup = 0;
      groupStart = out.size();
    }
    // 256 means CLEAR in block mode alone. With 'a', 'b', 256 the group holds 27 bits in 4 bytes
    // and is padded to 9, so the next code starts at byte 12 of the stream, counting the header.
    if (code == 256 && (flags & 0x80)) {
      if (bits > 0) out.push_back(static_cast<unsigned char>(acc));
      acc = 0;
      bits = 0;
      out.resize(groupStart + 9, 0);
      groupStart = out.size();
      inGroup = 0;
    }
  }
  if (bits > 0) out.push_back(static_cast<unsigned char>(acc));
  return out;
}

// Width then height, highest byte first: 1728 is 0x6C0 and gives 00 00 06 C0. The cast to unsigned
// lets negative sizes through as their bit pattern for the bad header cases.
Bytes BigEndianHeader(int32_t width, int32_t height) {
  Bytes h(8);
  for (int i = 0; i < 4; ++i) {
    h[i] = static_cast<unsigned char>(static_cast<uint32_t>(width) >> (24 - 8 * i));
    h[4 + i] = static_cast<unsigned char>(static_cast<uint32_t>(height) >> (24 - 8 * i));
  }
  return h;
}

// Result of one bitmap decode; it owns the bitmap and frees it. The starting values of -1 cannot
// be mistaken for a success.
struct BitmapOut {
  int result = -1;
  Bitmap* bitmap = nullptr;
  int32_t length = -1;
  int error = 0;
  ~BitmapOut() { free(bitmap); }
};

void DecodeToBitmap(const Bytes& stream, BitmapOut& out) {
  // Successful calls need not reset errno, so it is cleared first and copied right after the call,
  // before anything else can change it.
  errno = 0;
  out.result = lc_DecompressMemToBitmap(stream.data(), static_cast<int32_t>(stream.size()),
                                        &out.bitmap, &out.length);
  out.error = errno;
}

const unsigned char* BitmapBytes(const Bitmap* b) { return reinterpret_cast<const unsigned char*>(b); }

TEST(StreamLayout, EmptyInputGivesTheHeaderAlone) {
  CodecResult r = CompressBytes({});
  ASSERT_EQ(r.result, 0);
  EXPECT_EQ(r.bytes, (Bytes{0x1F, 0x9D, 0x90}));
}

TEST(StreamLayout, WhitePageRoundTripsThroughAFarSmallerStream) {
  const Bytes page = MakeFaxPageBlock(FaxPageKind::kWhite, 0);
  ASSERT_EQ(page.size(), 493788u);
  CodecResult packed = CompressBytes(page);
  ASSERT_EQ(packed.result, 0);
  // A hundredth of the page is 4937 bytes.
  EXPECT_LT(packed.bytes.size(), page.size() / 100);
  CodecResult unpacked = DecompressBytes(packed.bytes);
  ASSERT_EQ(unpacked.result, 0);
  ASSERT_EQ(unpacked.bytes.size(), 493788u);
  EXPECT_EQ(Bytes(unpacked.bytes.begin(), unpacked.bytes.begin() + 8),
            (Bytes{0x00, 0x00, 0x06, 0xC0, 0x00, 0x00, 0x08, 0xEE}));
  EXPECT_EQ(unpacked.bytes, page);
}

TEST(StreamLayout, CodeBeingDefinedRepeatsThePreviousString) {
  // 'a', then 257 (the code being defined: "a" + "a"), then 'b'.
  CodecResult r = DecompressBytes(PackNineBitCodes({'a', 257, 'b'}));
  ASSERT_EQ(r.result, 0);
  // 257 is used before its entry is complete, so it stands for the previous string plus that
  // string's own first byte, "aa".
  EXPECT_EQ(r.bytes, (Bytes{'a', 'a', 'a', 'b'}));
}

TEST(StreamLayout, ReadsStreamsWithoutBlockMode) {
  // Without block mode 256 is an ordinary first entry.
  CodecResult r = DecompressBytes(PackNineBitCodes({'x', 'y', 256, 257}, 0x10));
  ASSERT_EQ(r.result, 0);
  // Reading 'y' makes 256 = "xy". Reading 256 writes "xy" and makes 257 = "y" + "x", which the
  // last code writes.
  EXPECT_EQ(r.bytes, (Bytes{'x', 'y', 'x', 'y', 'y', 'x'}));
}

// message is the exact text expected on stderr; an empty one means the refusal must be silent.
struct RefusedCase {
  const char* name;
  Bytes stream;
  const char* message;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedStream : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedStream, FailsWithItsMessageAndHandsOutNothing) {
  const RefusedCase& c = GetParam();
  testing::internal::CaptureStderr();
  CodecResult r = DecompressBytes(c.stream);
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(r.result, 1);
  EXPECT_FALSE(r.handedOut);
  EXPECT_EQ(said, c.message);

  // The bitmap decoder has to refuse the same stream. Its stderr is captured just to keep it out
  // of the test log and is not compared.
  testing::internal::CaptureStderr();
  BitmapOut b;
  DecodeToBitmap(c.stream, b);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(b.result, 1);
  EXPECT_EQ(b.bitmap, nullptr);
  EXPECT_EQ(b.error, EINVAL);
}

// The flags byte 0x91 has 17 in its low five bits, and a missing one is reported as 31, all five
// bits set. After 'a', 'b' the next free code is 258, so 300 is out of reach. After CLEAR the
// table is empty again, so 257 has no string.
INSTANTIATE_TEST_SUITE_P(
    Streams, RefusedStream,
    testing::Values(
        RefusedCase{"GzipMagic", {0x1F, 0x8B, 0x08, 0x00}, "not in compressed format\n"},
        RefusedCase{"WrongFirstByte", {0x00, 0x9D, 0x90, 0x61}, "not in compressed format\n"},
        RefusedCase{"NoBytes", {}, "not in compressed format\n"},
        RefusedCase{"SeventeenBits", {0x1F, 0x9D, 0x91, 0x61, 0x00},
                    "compressed with 17 bits, can only handle 16 bits\n"},
        RefusedCase{"MissingFlags", {0x1F, 0x9D},
                    "compressed with 31 bits, can only handle 16 bits\n"},
        // A code above the next free code would follow undefined entries.
        RefusedCase{"CodeAboveNextFree", PackNineBitCodes({'a', 'b', 300}), ""},
        RefusedCase{"FirstCodeNotAByte", PackNineBitCodes({258, 'a'}), ""},
        RefusedCase{"CodeAfterClearNotAByte", PackNineBitCodes({'a', 'b', 256, 257}), ""},
        // With a largest width below 9 no entry is ever made, so the next
        // free code has no string.
        RefusedCase{"NextFreeCodeWithNoEntry", PackNineBitCodes({'a', 256, 256}, 0x01), ""}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST(ShortStream, DecodesWhatItHoldsAndSucceeds) {
  const Bytes page = MakeFaxPageBlock(FaxPageKind::kTypedText, 5);
  CodecResult packed = CompressBytes(page);
  ASSERT_EQ(packed.result, 0);
  // Three bytes are the header alone and four hold less than one 9-bit code, so neither gives
  // output; the longer cuts usually end inside a code or group.
  for (size_t keep : {size_t{3}, size_t{4}, packed.bytes.size() / 3, packed.bytes.size() - 1}) {
    Bytes cut(packed.bytes.begin(), packed.bytes.begin() + keep);
    CodecResult r = DecompressBytes(cut);
    ASSERT_EQ(r.result, 0) << keep;
    // Must come before the comparison, which reads as many bytes of page as the decoder returned.
    ASSERT_LE(r.bytes.size(), page.size());
    EXPECT_TRUE(std::equal(r.bytes.begin(), r.bytes.end(), page.begin())) << keep;
  }
}

TEST(BitmapSink, ShortStreamLeavesTheRestOfThePageWhite) {
  const Bytes page = MakeFaxPageBlock(FaxPageKind::kTypedText, 6);
  CodecResult packed = CompressBytes(page);
  Bytes cut(packed.bytes.begin(), packed.bytes.begin() + packed.bytes.size() / 2);
  BitmapOut b;
  DecodeToBitmap(cut, b);
  ASSERT_EQ(b.result, 0);
  ASSERT_NE(b.bitmap, nullptr);
  ASSERT_GT(b.length, 8);
  // Makes sure the page really was cut short, so that there is a rest to look at.
  ASSERT_LT(static_cast<size_t>(b.length), page.size());
  const unsigned char* bytes = BitmapBytes(b.bitmap);
  EXPECT_TRUE(std::equal(bytes, bytes + b.length, page.begin()));
  // The bitmap block is sized from the header, not from the bytes decoded: 216 bytes a row times
  // 2286 rows plus 16 is 493792. The loop reads beyond length and relies on that size.
  const size_t room = 216 * 2286 + 16;
  for (size_t i = static_cast<size_t>(b.length); i < room; ++i)
    ASSERT_EQ(bytes[i], 0) << "byte " << i << " of the bitmap is not white";
}

TEST(BitmapSink, LittleEndianHeaderGivesTheSameBitmap) {
  Bytes page = MakeFaxPageBlock(FaxPageKind::kTypedText, 8);
  Bytes little = page;
  // The same 1728 and 2286 with the lowest byte first: 0x06C0 becomes C0 06 00 00 and 0x08EE
  // becomes EE 08 00 00.
  const unsigned char le[8] = {0xC0, 0x06, 0x00, 0x00, 0xEE, 0x08, 0x00, 0x00};
  std::memcpy(little.data(), le, 8);

  BitmapOut fromBig, fromLittle;
  DecodeToBitmap(CompressBytes(page).bytes, fromBig);
  DecodeToBitmap(CompressBytes(little).bytes, fromLittle);
  ASSERT_EQ(fromBig.result, 0);
  ASSERT_EQ(fromLittle.result, 0);
  ASSERT_EQ(fromBig.length, fromLittle.length);
  EXPECT_EQ(std::memcmp(BitmapBytes(fromBig.bitmap), BitmapBytes(fromLittle.bitmap),
                        static_cast<size_t>(fromBig.length)),
            0);
  // Equal bitmaps could both hold the wrong order, so the header is also compared with the
  // big-endian original.
  EXPECT_EQ(std::memcmp(BitmapBytes(fromLittle.bitmap), page.data(), 8), 0)
      << "header not turned into big-endian order";
}

TEST(BitmapSink, DropsBytesBeyondTheHeadersSize) {
  Bytes block = BigEndianHeader(8, 2);  // room for 1 * 2 + 16 = 18 bytes
  // Together with the header this makes 100 bytes, 82 more than fit. The 92 values all differ, so
  // a shifted copy would show.
  for (int i = 0; i < 92; ++i) block.push_back(static_cast<unsigned char>(i * 7));
  BitmapOut b;
  DecodeToBitmap(CompressBytes(block).bytes, b);
  ASSERT_EQ(b.result, 0);
  ASSERT_EQ(b.length, 18);
  EXPECT_EQ(std::memcmp(BitmapBytes(b.bitmap), block.data(), 18), 0);
}

TEST(BitmapSink, FewerThanNineBytesGiveNoBitmap) {
  BitmapOut b;
  // The stream decodes to the 8 header bytes and no pixels: a success, but with a null bitmap, so
  // callers must check the pointer as well as the result.
  DecodeToBitmap(CompressBytes(BigEndianHeader(1728, 2286)).bytes, b);
  EXPECT_EQ(b.result, 0);
  EXPECT_EQ(b.bitmap, nullptr);
}

// A header's sizes and the errno its refusal must leave.
struct BadHeaderCase {
  const char* name;
  int32_t width, height;
  int error;
};

void PrintTo(const BadHeaderCase& c, std::ostream* os) { *os << c.name; }

class BitmapSinkHeader : public testing::TestWithParam<BadHeaderCase> {};

TEST_P(BitmapSinkHeader, RefusesSizesItCannotTrust) {
  Bytes block = BigEndianHeader(GetParam().width, GetParam().height);
  // The 56 filler bytes take the block past the nine-byte minimum, so it is the sizes that decide
  // the outcome.
  block.resize(64, 0x55);
  BitmapOut b;
  DecodeToBitmap(CompressBytes(block).bytes, b);
  EXPECT_EQ(b.result, 1);
  EXPECT_EQ(b.bitmap, nullptr);
  EXPECT_EQ(b.error, GetParam().error);
}

// 65536 by 65536 needs 8192 * 65536 = 536870912 bytes, which still fits in an int32_t, so that
// case tests a limit below the integer range. The bytes of 1728 and -5 read in the other order are
// negative too, so swapping does not rescue that header.
INSTANTIATE_TEST_SUITE_P(
    Headers, BitmapSinkHeader,
    testing::Values(BadHeaderCase{"Huge", 0x7FFFFFF0, 0x7FFFFFF0, EOVERFLOW},
                    BadHeaderCase{"BeyondTheLimit", 65536, 65536, EOVERFLOW},
                    BadHeaderCase{"NegativeHeight", 1728, -5, EINVAL},
                    // Negative both ways round.
                    BadHeaderCase{"NegativeWidth", -1, 100, EINVAL}),
    [](const testing::TestParamInfo<BadHeaderCase>& info) { return std::string(info.param.name); });

TEST(EntryPoints, RefuseMissingArguments) {
  // A non-null start value that is never dereferenced: it shows that the refused call itself sets
  // the pointer to null.
  unsigned char* block = reinterpret_cast<unsigned char*>(1);
  int32_t length = 0;
  EXPECT_EQ(lc_CompressMem(nullptr, 5, &block, &length), 1);
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(lc_CompressMem("abc", -1, &block, &length), 1);
  EXPECT_EQ(lc_CompressMem("abc", 3, nullptr, &length), 1);
  EXPECT_EQ(lc_CompressFile(nullptr, stdout), 1);
  EXPECT_EQ(lc_DecompressFileToBitmap(nullptr, nullptr, &length), 1);
  EXPECT_EQ(errno, EINVAL);
}

}  // namespace
