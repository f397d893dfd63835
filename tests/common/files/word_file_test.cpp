/*
 * Checks ReadWordFile and WriteWordFile, which store 32-bit values as four bytes each, most
 * significant first, with no header. Reading reports its result through the count alone, and a
 * file that is missing or has a cut word counts as 0 values. Writing reports through an ok flag,
 * and a failed write has to leave the previous file and no other name in the folder.
 */
#include "common/files/word_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/files/files_test_folder.h"

namespace {

class WordFile : public FilesTestFolder {};

struct ReadCase {
  const char* what;
  std::string bytes;
  std::vector<int32_t> values;  // empty: count 0
};

TEST_F(WordFile, ReadsBigEndianWordsAndRefusesCutOnes) {
  // The strings with zero bytes carry an explicit length, since a plain literal would end at the
  // first zero. Seven bytes hold one whole word and three spare bytes, yet the expected count is
  // 0: a cut word voids the whole file, not just its tail.
  const ReadCase cases[] = {
      {"two words", std::string("\0\0\0\1\0\0\0\2", 8), {1, 2}},
      {"seven bytes", std::string("\0\0\0\1\0\0\0", 7), {}},
      {"empty file", "", {}},
      {"negative and high bytes", std::string("\xFF\xFF\xFF\xFE\x80\0\0\0\x12\x34\x56\x78", 12),
       {-2, INT32_MIN, 0x12345678}},
      {"one short word", std::string("\1\2\3", 3), {}},
  };
  for (const ReadCase& c : cases) {
    std::string path = PathOf("case.inf");
    WriteFileBytes(path, c.bytes);
    int32_t values[kWordFileMaxValues];
    // No read yields -1, so a call that forgot to set the count would be noticed.
    int16_t count = -1;
    ReadWordFile(path.c_str(), values, &count);
    ASSERT_EQ(count, static_cast<int16_t>(c.values.size())) << c.what;
    EXPECT_EQ(std::vector<int32_t>(values, values + count), c.values) << c.what;
  }
}

TEST_F(WordFile, MissingFileReadsAsNoValues) {
  int32_t values[kWordFileMaxValues];
  int16_t count = -1;
  ReadWordFile(PathOf("none.inf").c_str(), values, &count);
  EXPECT_EQ(count, 0);
}

TEST_F(WordFile, ReadingStopsAtOneThousandValues) {
  std::string bytes;
  // Each word is three zero bytes and i % 100, so its value is i % 100; the word at index 999
  // reads as 99. The five words past 1000 must be dropped, as the array has no room for them.
  for (int i = 0; i < 1005; ++i) bytes += std::string("\0\0\0", 3) + static_cast<char>(i % 100);
  WriteFileBytes(PathOf("long.inf"), bytes);
  int32_t values[kWordFileMaxValues];
  int16_t count = 0;
  ReadWordFile(PathOf("long.inf").c_str(), values, &count);
  ASSERT_EQ(count, kWordFileMaxValues);
  EXPECT_EQ(values[999], 99);
}

TEST_F(WordFile, WriteThenReadGivesBackTheValues) {
  const std::vector<std::vector<int32_t>> sets = {
      {}, {1}, {-1, 0, 1, INT32_MAX, INT32_MIN}, std::vector<int32_t>(kWordFileMaxValues, -77)};
  for (const auto& set : sets) {
    // The same path serves each set, so from the second pass on the write replaces an existing
    // file.
    std::string path = PathOf("doc.inf");
    int32_t ok = 0;
    WriteWordFile(path.c_str(), set.data(), static_cast<int16_t>(set.size()), &ok);
    ASSERT_EQ(ok, 1);
    EXPECT_EQ(ReadFileBytes(path).size(), set.size() * 4);
    int32_t values[kWordFileMaxValues];
    int16_t count = -1;
    ReadWordFile(path.c_str(), values, &count);
    ASSERT_EQ(count, static_cast<int16_t>(set.size()));
    EXPECT_EQ(std::vector<int32_t>(values, values + count), set);
  }
  // One name after four writes shows that replacing the file leaves no helper file behind.
  EXPECT_EQ(Names(), std::set<std::string>{"doc.inf"});
}

TEST_F(WordFile, WritesMostSignificantByteFirst) {
  const int32_t values[] = {0x01020304, -1};
  int32_t ok = 0;
  WriteWordFile(PathOf("order.inf").c_str(), values, 2, &ok);
  ASSERT_EQ(ok, 1);
  EXPECT_EQ(ReadFileBytes(PathOf("order.inf")), std::string("\x01\x02\x03\x04\xFF\xFF\xFF\xFF", 8));
}

TEST_F(WordFile, FailedWriteKeepsTheOldFile) {
  const int32_t old_values[] = {7, 8};
  int32_t ok = 0;
  std::string path = PathOf("keep.inf");
  WriteWordFile(path.c_str(), old_values, 2, &ok);
  ASSERT_EQ(ok, 1);

  // Negative counts are refused without touching the file.
  WriteWordFile(path.c_str(), old_values, -1, &ok);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(ReadFileBytes(path).size(), 8u);

  // The disk fills while the new values are written: the old file must stay
  // as it was and the half-written one must go.
  {
    // Three values need 12 bytes, more than the limit of 4, so the write breaks off partway. The
    // block ends the limit before the checks.
    FileSizeLimit full(4);
    const int32_t new_values[] = {1, 2, 3};
    WriteWordFile(path.c_str(), new_values, 3, &ok);
  }
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(ReadFileBytes(path), std::string("\0\0\0\7\0\0\0\x08", 8));
  EXPECT_EQ(Names(), std::set<std::string>{"keep.inf"});
}

TEST_F(WordFile, WriteIntoMissingFolderFails) {
  const int32_t values[] = {1};
  // Starts as success, so the failing call must clear it itself.
  int32_t ok = 1;
  WriteWordFile(PathOf("no/such/doc.inf").c_str(), values, 1, &ok);
  EXPECT_EQ(ok, 0);
}

}  // namespace
