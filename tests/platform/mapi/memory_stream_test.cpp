// What only the stream on memory does: its initial copy and its bounds.
#include "platform/mapi/memory_stream.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Pins down the memory stream at its edges: the data it starts with, the arguments it refuses and
// the size it will not grow past. Each test creates its own stream and releases it at the end.
TEST(MemoryStream, StartsWithACopyOfItsData) {
  char data[] = "initial";
  IStream* stream = nullptr;
  ASSERT_EQ(zt::mapi::CreateMemoryStream(data, 7, &stream), S_OK);
  data[0] = 'X';  // the stream holds its own copy
  char buffer[8] = {};
  ULONG got = 0;
  ASSERT_EQ(stream->Read(buffer, sizeof buffer, &got), S_OK);
  EXPECT_EQ(std::string(buffer, got), "initial");
  STATSTG status{};
  ASSERT_EQ(stream->Stat(&status, STATFLAG_DEFAULT), S_OK);
  EXPECT_EQ(status.grfMode, STGM_READWRITE);
  stream->Release();
}

TEST(MemoryStream, RefusesBadArguments) {
  // Starts as a non-null dummy, so the null check below proves that the failed call cleared it.
  IStream* stream = reinterpret_cast<IStream*>(1);
  EXPECT_EQ(zt::mapi::CreateMemoryStream(nullptr, 4, &stream), E_POINTER);
  EXPECT_EQ(stream, nullptr);
  EXPECT_EQ(zt::mapi::CreateMemoryStream(nullptr, 0, nullptr), E_POINTER);
  ASSERT_EQ(zt::mapi::CreateMemoryStream(nullptr, 0, &stream), S_OK);
  // Starts non-zero for the same reason: a failed write must report 0 bytes.
  ULONG written = 5;
  EXPECT_EQ(stream->Write(nullptr, 3, &written), STG_E_INVALIDPOINTER);
  EXPECT_EQ(written, 0u);
  stream->Release();
}

TEST(MemoryStream, SizesBeyondItsBoundFailAsAFullMedium) {
  IStream* stream = nullptr;
  ASSERT_EQ(zt::mapi::CreateMemoryStream(nullptr, 0, &stream), S_OK);
  ULARGE_INTEGER huge;
  huge.QuadPart = 1ull << 40;
  EXPECT_EQ(stream->SetSize(huge), STG_E_MEDIUMFULL);
  LARGE_INTEGER far;
  far.QuadPart = 1ll << 40;
  ASSERT_EQ(stream->Seek(far, STREAM_SEEK_SET, nullptr), S_OK) << "a position alone costs nothing";
  ULONG written = 9;
  // One byte at position 2^40 would need a stream of 2^40 + 1 bytes, so the write fails, not the
  // seek before it.
  EXPECT_EQ(stream->Write("x", 1, &written), STG_E_MEDIUMFULL);
  EXPECT_EQ(written, 0u);
  STATSTG status{};
  ASSERT_EQ(stream->Stat(&status, STATFLAG_NONAME), S_OK);
  // Neither the refused SetSize nor the seek and failed write may leave the stream longer.
  EXPECT_EQ(status.cbSize.QuadPart, 0u);
  stream->Release();
}

}  // namespace
