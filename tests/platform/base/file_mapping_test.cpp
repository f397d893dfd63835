// Shared memory between processes: made fresh or over a file, created or
// opened by name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/base/kernel_objects.h"
#include "tests/platform/base/forked.h"

namespace {

// This is 1048576 + 8, one mebibyte and eight bytes, so the block does not end on a 4096-byte page
// boundary and its last page is barely used.
constexpr DWORD kMailBoxBytes = 1048584;
constexpr const char* kMailBox = "Global\\zentra.mapi.printer.shm";

// Each test gets a runtime folder of its own, so the fixed names below cannot meet mappings left
// by another test.
class FileMappings : public RuntimeFolder {};

// The product alone repeats every 256 bytes; the shifted part changes every 512, so swapped pages
// show up. PatternAt(0) is 0, while PatternAt(512) is 0 ^ 1 = 1.
unsigned char PatternAt(size_t i) { return static_cast<unsigned char>((i * 131) ^ (i >> 9)); }

TEST_F(FileMappings, CarryAMailBoxFromOneProcessToAnother) {
  // Both signals must exist before the fork, since the child reaches their pipes through inherited
  // descriptors.
  Signal written, read;
  const pid_t writer = Forked([&] {
    HANDLE mapping = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kMailBoxBytes, kMailBox);
    auto* bytes = mapping ? static_cast<unsigned char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0))
                          : nullptr;
    if (!bytes) return 2;
    for (size_t i = 0; i < kMailBoxBytes; ++i)
      if (bytes[i] != 0) return 3;  // a new block is zeroed
    for (size_t i = 0; i < kMailBoxBytes; ++i) bytes[i] = PatternAt(i);
    written.Raise();
    // The child keeps its view and mapping until the reader has answered; ending earlier could
    // take the named block away before the parent opens it.
    read.Await();
    // The reader's answer in the last byte.
    return bytes[kMailBoxBytes - 1] == 0xA5 ? 0 : 1;
  });
  ASSERT_TRUE(written.Await());
  HANDLE mapping = OpenFileMapping(FILE_MAP_ALL_ACCESS, FALSE, kMailBox);
  ASSERT_NE(mapping, nullptr) << GetLastError();
  auto* bytes = static_cast<unsigned char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, kMailBoxBytes));
  ASSERT_NE(bytes, nullptr);
  size_t wrong = 0;
  for (size_t i = 0; i < kMailBoxBytes; ++i) wrong += bytes[i] != PatternAt(i);
  EXPECT_EQ(wrong, 0u);
  // The pattern leaves 0x95 in this byte (7 * 131 = 917, low byte 0x95), so a 0xA5 seen by the
  // writer can come from the reader alone.
  bytes[kMailBoxBytes - 1] = 0xA5;
  read.Raise();
  EXPECT_EQ(Reaped(writer), 0);
  EXPECT_TRUE(UnmapViewOfFile(bytes));
  EXPECT_TRUE(CloseHandle(mapping));
}

TEST_F(FileMappings, CreateOrOpenReportsAnExistingOneAndItsBytes) {
  HANDLE first = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kMailBoxBytes, kMailBox);
  ASSERT_NE(first, nullptr);
  // Success here, against ERROR_ALREADY_EXISTS below, is how a caller tells a new block from one
  // it merely opened, as both return a handle.
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  auto* a = static_cast<char*>(MapViewOfFile(first, FILE_MAP_WRITE, 0, 0, 0));
  ASSERT_NE(a, nullptr);
  std::strcpy(a, "state");
  const int code = Reaped(Forked([] {
    // It asks for 4096 bytes, yet the check below reads the byte at 1048583, which is there if the
    // first size still holds.
    HANDLE again = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, kMailBox);
    if (!again) return 2;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return 3;
    auto* b = static_cast<char*>(MapViewOfFile(again, FILE_MAP_READ, 0, 0, 0));
    if (!b) return 4;
    // The block keeps the size its creator gave it.
    return std::strcmp(b, "state") == 0 && b[kMailBoxBytes - 1] == 0 ? 0 : 1;
  }));
  EXPECT_EQ(code, 0);
  UnmapViewOfFile(a);
  CloseHandle(first);
}

TEST_F(FileMappings, OverAFileShareItsBytesUnderOneName) {
  ScratchDir temp("zt_session");
  const std::string path = temp.PathOf("zentra.mapi.shm.host.user.tmp");
  constexpr DWORD kBlock = 416;
  // Parent and child both go through this, so the same file and mapping name meet in two
  // processes. The error is stored before the view is mapped, because that call may set its own.
  auto open_block = [&path](DWORD* error) -> char* {
    HANDLE file = CreateFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    HANDLE mapping = CreateFileMapping(file, nullptr, PAGE_READWRITE, 0, kBlock, "zentra.mapi.filemap.host.user");
    *error = GetLastError();
    return mapping ? static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, kBlock)) : nullptr;
  };
  DWORD error = 0;
  char* block = open_block(&error);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(error, ERROR_SUCCESS);
  // Byte 0 is the parent's mark and byte 4 the child's, so each side can be checked without
  // overwriting the other.
  std::memcpy(block, "\x07\0\0\0", 4);
  Signal changed;
  const pid_t other = Forked([&] {
    DWORD again = 0;
    char* mine = open_block(&again);
    if (!mine || again != ERROR_ALREADY_EXISTS) return 2;
    if (mine[0] != 7) return 3;
    mine[4] = 1;
    changed.Raise();
    return 0;
  });
  ASSERT_TRUE(changed.Await());
  EXPECT_EQ(Reaped(other), 0);
  // The parent reads through the view it mapped before the child wrote, so the change must arrive
  // without mapping again.
  EXPECT_EQ(block[4], 1);
  const std::string file = ReadFileBytes(path);
  ASSERT_EQ(file.size(), kBlock) << "the file grows to the block";
  EXPECT_EQ(file[0], 7);
  EXPECT_EQ(file[4], 1);
}

TEST_F(FileMappings, RefuseViewsOutsideTheirBytes) {
  HANDLE mapping = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 8192, "zentra.test.small");
  ASSERT_NE(mapping, nullptr);
  struct Case {
    DWORD offset;
    size_t bytes;
  };
  // The cases are one byte too many, an offset at the very end with nothing left, an offset that
  // is no multiple of the page size, and a range ending at 4096 + 4097 = 8193.
  for (const Case& c : {Case{0, 8193}, Case{8192, 0}, Case{100, 16}, Case{4096, 4097}}) {
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, c.offset, c.bytes), nullptr)
        << c.offset << "+" << c.bytes;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
  // A size of 0 asks for the rest of the block, here 8192 - 4096 = 4096 bytes.
  void* tail = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 4096, 0);
  EXPECT_NE(tail, nullptr);
  EXPECT_TRUE(UnmapViewOfFile(tail));
  EXPECT_FALSE(UnmapViewOfFile(tail));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_ADDRESS);
  // Without a file behind it a mapping has nowhere to take a size from, so zero is refused.
  EXPECT_EQ(CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 0, "zentra.test.empty"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  CloseHandle(mapping);
}

}  // namespace
