/*
 * Checks the two file copiers for equal bytes, for their failure reports and for what they leave
 * on disk. CopyFileRaw reports through an ok pointer, while CopyFileStdio returns a bool and uses
 * errno to tell why it failed. Both run over the same list of sizes with generated contents, and a
 * file size limit stands in for a full disk.
 */
#include "common/files/file_copy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "tests/common/files/files_test_folder.h"

namespace {

class FileCopy : public FilesTestFolder {};

// Sizes around both copy pieces, so partial last pieces are exercised.
const size_t kSizes[] = {0, 1, 8191, 8192, 8193, 32768, 32769, 100000};

// The factor 31 is odd, so the bytes run through all 256 values, zero included, before they
// repeat: 7, 38, 69 and so on. A copy that stops at a zero byte or loses one is noticed.
std::string Sample(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 31 + 7);
  return bytes;
}

TEST_F(FileCopy, RawCopyGivesTheSameBytes) {
  for (size_t size : kSizes) {
    std::string source = PathOf("source"), destination = PathOf("destination");
    WriteFileBytes(source, Sample(size));
    // The old text is longer than the samples of 0 and 1 bytes, so a copy that does not truncate
    // would leave its tail.
    WriteFileBytes(destination, "old contents that are longer than some samples");
    int32_t ok = 0;
    CopyFileRaw(source.c_str(), destination.c_str(), &ok);
    EXPECT_EQ(ok, 1) << size;
    EXPECT_EQ(ReadFileBytes(destination), Sample(size)) << size;
  }
}

TEST_F(FileCopy, RawCopyCreatesOwnerOnlyFile) {
  WriteFileBytes(PathOf("source"), "abc");
  int32_t ok = 0;
  CopyFileRaw(PathOf("source").c_str(), PathOf("new").c_str(), &ok);
  ASSERT_EQ(ok, 1);
  struct stat status {};
  ASSERT_EQ(stat(PathOf("new").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(FileCopy, RawCopyReportsFailures) {
  int32_t ok = 1;
  CopyFileRaw(PathOf("missing").c_str(), PathOf("destination").c_str(), &ok);
  EXPECT_EQ(ok, 0);
  // The missing source has to be noticed before the destination is created.
  EXPECT_FALSE(Exists(PathOf("destination")));

  WriteFileBytes(PathOf("source"), Sample(20000));
  ok = 1;
  CopyFileRaw(PathOf("source").c_str(), PathOf("no/folder/destination").c_str(), &ok);
  EXPECT_EQ(ok, 0);

  // Both files open, but the disk fills: that is no success.
  ok = 1;
  {
    FileSizeLimit full(1000);
    CopyFileRaw(PathOf("source").c_str(), PathOf("destination").c_str(), &ok);
  }
  EXPECT_EQ(ok, 0);
}

TEST_F(FileCopy, RawCopyOntoItselfKeepsTheFile) {
  WriteFileBytes(PathOf("source"), "precious");
  // A hard link is a second name for the same file, and "./source" is another spelling of its
  // path. Comparing path strings would miss both, and truncating the destination would then
  // destroy the source.
  ASSERT_EQ(link(PathOf("source").c_str(), PathOf("alias").c_str()), 0);
  for (const char* destination : {"source", "alias", "./source"}) {
    int32_t ok = 1;
    std::string path = (folder_ / destination).string();
    CopyFileRaw(PathOf("source").c_str(), path.c_str(), &ok);
    EXPECT_EQ(ok, 0) << destination;
    EXPECT_EQ(ReadFileBytes(PathOf("source")), "precious") << destination;
  }
}

TEST_F(FileCopy, StdioCopyGivesTheSameBytesAndClearsErrno) {
  for (size_t size : kSizes) {
    WriteFileBytes(PathOf("source"), Sample(size));
    // A stale error must not survive a successful copy, since callers may read errno as the
    // result.
    errno = EINVAL;
    EXPECT_TRUE(CopyFileStdio(PathOf("source").c_str(), PathOf("destination").c_str())) << size;
    EXPECT_EQ(errno, 0) << size;
    EXPECT_EQ(ReadFileBytes(PathOf("destination")), Sample(size)) << size;
  }
}

TEST_F(FileCopy, StdioCopyLeavesTheErrorOfTheFailedStep) {
  EXPECT_FALSE(CopyFileStdio(PathOf("missing").c_str(), PathOf("destination").c_str()));
  EXPECT_EQ(errno, ENOENT);

  WriteFileBytes(PathOf("source"), Sample(100000));
  EXPECT_FALSE(CopyFileStdio(PathOf("source").c_str(), PathOf("no/folder/destination").c_str()));
  EXPECT_EQ(errno, ENOENT);

  bool copied = true;
  int error = 0;
  {
    FileSizeLimit full(1000);
    copied = CopyFileStdio(PathOf("source").c_str(), PathOf("destination").c_str());
    // Saved inside the block, because the limit's destructor makes system calls that may change
    // errno.
    error = errno;
  }
  EXPECT_FALSE(copied);
  EXPECT_EQ(error, EFBIG);

  // Data that reaches the disk only when the stream is closed still counts.
  WriteFileBytes(PathOf("small"), Sample(2000));
  {
    FileSizeLimit full(1000);
    // 2000 bytes can fit into the stream's buffer, so the writes may succeed and the limit of 1000
    // is then met when fclose flushes. The result of closing therefore has to be part of the
    // copy's result.
    copied = CopyFileStdio(PathOf("small").c_str(), PathOf("destination").c_str());
    error = errno;
  }
  EXPECT_FALSE(copied);
  EXPECT_EQ(error, EFBIG);
}

}  // namespace
