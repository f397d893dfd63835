/*
 * Runs the block-wise file functions against real files in the fixture's folder and compares the
 * bytes on disk with what was asked for. StatFile answers with 0 or -1, while the others report 1
 * or 0 through a trailing ok pointer. Several out-parameters are preset to a value the test does
 * not expect, so a call that forgets to set one is noticed. The read and write cases are tables
 * walked by one loop, and the text in the what field names the failing row.
 */
#include "common/files/file_blocks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/common/files/files_test_folder.h"

namespace {

class FileBlocks : public FilesTestFolder {};

TEST_F(FileBlocks, StatFileReportsSizeAndLeavesRecordOnFailure) {
  WriteFileBytes(PathOf("f"), "12345");
  struct stat status {};
  ASSERT_EQ(StatFile(PathOf("f").c_str(), &status), 0);
  EXPECT_EQ(status.st_size, 5);
  EXPECT_TRUE(S_ISREG(status.st_mode));

  // 99 is neither the old size 5 nor 0, so both a cleared record and a rewritten one would show
  // after the failed call.
  status.st_size = 99;
  EXPECT_EQ(StatFile(PathOf("missing").c_str(), &status), -1);
  EXPECT_EQ(status.st_size, 99);
}

TEST_F(FileBlocks, AppendCreatesOwnerOnlyFileAndAppends) {
  std::string path = PathOf("log");
  int32_t ok = 0;
  AppendToFile(path.c_str(), 3, "abc", &ok);
  EXPECT_EQ(ok, 1);
  AppendToFile(path.c_str(), 2, "de", &ok);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(ReadFileBytes(path), "abcde");
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  // The mask drops the file type bits. 0600 is read and write for the owner, which a usual umask
  // such as 022 does not change.
  EXPECT_EQ(status.st_mode & 0777, 0600u);
}

struct PartCase {
  const char* what;
  std::string before;  // "-" for no file
  int64_t offset;
  std::string data;
  int32_t ok;
  std::string after;  // "-" for no file
};

TEST_F(FileBlocks, WriteFilePartTruncatesAtZeroAndPatchesElsewhere) {
  // Offset 0 starts the file afresh, so "ab" leaves nothing of the long text. Offset 2 with "XY"
  // keeps "ab" and "ef" around the patch. The hole row needs the explicit length 5, because a
  // plain literal would end at its first zero byte.
  const PartCase cases[] = {
      {"offset 0 creates", "-", 0, "new", 1, "new"},
      {"offset 0 truncates", "long old text", 0, "ab", 1, "ab"},
      {"inside overwrites", "abcdef", 2, "XY", 1, "abXYef"},
      {"at the end appends", "abc", 3, "de", 1, "abcde"},
      {"past the end leaves a hole", "ab", 4, "z", 1, std::string("ab\0\0z", 5)},
      {"offset needs an existing file", "-", 5, "x", 0, "-"},
      {"negative offset is refused", "abc", -1, "x", 0, "abc"},
  };
  for (const PartCase& c : cases) {
    std::string path = PathOf("part");
    // The rows share one path, so the file of the previous row has to go first, or the rows that
    // start without a file would find one.
    std::remove(path.c_str());
    if (std::string(c.before) != "-") WriteFileBytes(path, c.before);
    int32_t ok = -1;
    WriteFilePart(path.c_str(), c.offset, static_cast<int64_t>(c.data.size()), c.data.data(), &ok);
    EXPECT_EQ(ok, c.ok) << c.what;
    if (c.after == "-") {
      // A refused write must not leave an empty file behind.
      EXPECT_FALSE(Exists(path)) << c.what;
    } else {
      EXPECT_EQ(ReadFileBytes(path), c.after) << c.what;
    }
  }
}

TEST_F(FileBlocks, WritesReportFailureWhenTheDiskFills) {
  const std::string data(100, 'x');
  int32_t whole = 1, part = 1, append = 1;
  {
    // Of the 100 bytes at most 10 fit, so a partial write has to count as a failure. The limit
    // holds for the whole process, so the block ends it before the checks, whose output may go to
    // a file too.
    FileSizeLimit full(10);
    WriteWholeFile(PathOf("whole").c_str(), 100, data.data(), &whole);
    WriteFilePart(PathOf("part").c_str(), 0, 100, data.data(), &part);
    AppendToFile(PathOf("append").c_str(), 100, data.data(), &append);
  }
  EXPECT_EQ(whole, 0);
  EXPECT_EQ(part, 0);
  EXPECT_EQ(append, 0);
}

TEST_F(FileBlocks, WriteWholeFileReplacesContents) {
  std::string path = PathOf("whole");
  WriteFileBytes(path, "something longer");
  int32_t ok = 0;
  WriteWholeFile(path.c_str(), 4, "data", &ok);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(ReadFileBytes(path), "data");
  // Length 0 with a null pointer is a valid request and empties the file.
  WriteWholeFile(path.c_str(), 0, nullptr, &ok);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(ReadFileBytes(path), "");
}

struct ReadCase {
  const char* what;
  int64_t offset;
  int64_t length;
  int32_t ok;
  // For length 0 this is the size of the file, not a count of bytes copied.
  int64_t bytes_read;
  std::string got;
};

TEST_F(FileBlocks, ReadFilePartReadsUntilTheFileEnds) {
  std::string path = PathOf("source");
  WriteFileBytes(path, "0123456789");
  // Offset 7 with length 10 leaves 10 - 7 = 3 bytes, "789". Starting at or past the end succeeds
  // with 0 bytes, and a negative offset is a failure.
  const ReadCase cases[] = {
      {"length 0 gives the size", 3, 0, 1, 10, ""},
      {"from the start", 0, 4, 1, 4, "0123"},
      {"from the middle", 6, 3, 1, 3, "678"},
      {"cut at the end", 7, 10, 1, 3, "789"},
      {"at the end", 10, 5, 1, 0, ""},
      {"beyond the end", 50, 5, 1, 0, ""},
      {"negative offset", -2, 5, 0, 0, ""},
  };
  for (const ReadCase& c : cases) {
    char buffer[32] = {};
    int64_t bytes_read = -1;
    int32_t ok = -1;
    ReadFilePart(path.c_str(), c.offset, c.length, buffer, &bytes_read, &ok);
    EXPECT_EQ(ok, c.ok) << c.what;
    EXPECT_EQ(bytes_read, c.bytes_read) << c.what;
    // The size query reports 10 but copies nothing, so the buffer is compared as empty there. The
    // guard also keeps a leftover -1 from becoming a huge size_t.
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(bytes_read > 0 && c.length > 0 ? bytes_read : 0)), c.got)
        << c.what;
  }
}

TEST_F(FileBlocks, ReadFilePartOfMissingFileFails) {
  // Length 0 asks for the size and 8 asks for data; both have to fail on a missing file.
  for (int64_t length : {0, 8}) {
    char buffer[8];
    int64_t bytes_read = -1;
    int32_t ok = -1;
    ReadFilePart(PathOf("missing").c_str(), 0, length, buffer, &bytes_read, &ok);
    EXPECT_EQ(ok, 0) << length;
    EXPECT_EQ(bytes_read, 0) << length;
  }
}

TEST_F(FileBlocks, ReadWholeFileGivesZeroTerminatedBlock) {
  const std::string samples[] = {"", "x", std::string("bin\0ary", 7), std::string(100000, 'q')};
  for (const std::string& sample : samples) {
    std::string path = PathOf("whole");
    WriteFileBytes(path, sample);
    int64_t length = -1;
    unsigned char* data = nullptr;
    int32_t ok = 0;
    ReadWholeFile(path.c_str(), &length, &data, &ok);
    ASSERT_EQ(ok, 1);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(length, static_cast<int64_t>(sample.size()));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), static_cast<size_t>(length)), sample);
    // The terminator lies just past the reported length, so the block holds at least length + 1
    // bytes.
    EXPECT_EQ(data[length], 0);
    // The caller owns the block and releases it with free.
    std::free(data);
  }
}

TEST_F(FileBlocks, ReadWholeFileFailsCleanly) {
  // A missing file and a folder: no block, no length.
  for (const std::string& path : {PathOf("missing"), folder_.string()}) {
    int64_t length = 7;
    // Any non-null address will do here: it shows that the failing call itself sets the pointer to
    // null. It is not read or freed.
    unsigned char* data = reinterpret_cast<unsigned char*>(&length);
    int32_t ok = 1;
    ReadWholeFile(path.c_str(), &length, &data, &ok);
    EXPECT_EQ(ok, 0) << path;
    EXPECT_EQ(data, nullptr) << path;
    EXPECT_EQ(length, 0) << path;
  }
}

}  // namespace
