/*
 * Follows a FileHolder through its life: an open call puts a stream into it, the test reads or
 * writes that stream directly, and a close call leaves the holder empty for reuse. The stream may
 * belong to a file or to a started command, and ClosePipe accepts both. For commands the tests pin
 * down how the line is split into arguments, that no shell interprets it, and how the exit status
 * reaches ok.
 */
#include "common/files/file_streams.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/common/files/files_test_folder.h"

namespace {

class FileStreams : public FilesTestFolder {};

// Reads until fread returns 0, which is the end of the data or an error. With a pipe this drains
// the command's output, so the command is not cut off by an early close.
std::string ReadAll(std::FILE* stream) {
  std::string text;
  char buffer[256];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) text.append(buffer, got);
  return text;
}

TEST_F(FileStreams, OpenReadWriteAndClose) {
  FileHolder holder;
  int32_t ok = 0;
  EXPECT_FALSE(IsStreamOpen(&holder));
  OpenFileWrite(&holder, PathOf("out.txt").c_str(), &ok);
  ASSERT_EQ(ok, 1);
  ASSERT_TRUE(IsStreamOpen(&holder));
  std::fputs("hello\n", holder.stream);
  CloseFile(&holder);
  EXPECT_FALSE(IsStreamOpen(&holder));
  // Checked after CloseFile, because until then the text may still sit in the stream's buffer.
  EXPECT_EQ(ReadFileBytes(PathOf("out.txt")), "hello\n");

  OpenFileRead(&holder, PathOf("out.txt").c_str(), &ok);
  ASSERT_EQ(ok, 1);
  EXPECT_EQ(ReadAll(holder.stream), "hello\n");
  CloseFile(&holder);
  CloseFile(&holder);  // closing an empty holder is harmless
}

TEST_F(FileStreams, OpenOnAHeldStreamReopensIt) {
  WriteFileBytes(PathOf("one"), "first");
  WriteFileBytes(PathOf("two"), "second");
  FileHolder holder;
  int32_t ok = 0;
  OpenFileRead(&holder, PathOf("one").c_str(), &ok);
  ASSERT_EQ(ok, 1);
  // The holder still has the first file open; the second open must replace it without a close in
  // between.
  OpenFileRead(&holder, PathOf("two").c_str(), &ok);
  ASSERT_EQ(ok, 1);
  EXPECT_EQ(ReadAll(holder.stream), "second");

  // A failed reopen leaves the holder empty, not holding a closed stream.
  OpenFileRead(&holder, PathOf("missing").c_str(), &ok);
  EXPECT_EQ(ok, 0);
  EXPECT_FALSE(IsStreamOpen(&holder));
}

TEST_F(FileStreams, SeekAndTellUseAbsoluteOffsets) {
  WriteFileBytes(PathOf("data"), "0123456789");
  FileHolder holder;
  int32_t ok = 0;
  OpenFileRead(&holder, PathOf("data").c_str(), &ok);
  ASSERT_EQ(ok, 1);
  EXPECT_EQ(TellFile(holder.stream), 0);
  EXPECT_TRUE(SeekFile(holder.stream, 7));
  EXPECT_EQ(TellFile(holder.stream), 7);
  // In this file the digit equals its offset, so reading '7' confirms the position independently
  // of TellFile.
  EXPECT_EQ(std::fgetc(holder.stream), '7');
  EXPECT_FALSE(SeekFile(holder.stream, -1));
  EXPECT_FALSE(SeekFile(nullptr, 0));
  EXPECT_EQ(TellFile(nullptr), -1);
  CloseFile(&holder);
}

TEST_F(FileStreams, ReadPipeDeliversTheCommandsOutput) {
  FileHolder holder;
  int32_t ok = 0;
  // The double quotes group "a b" into one argument and are removed, while | and ; are ordinary
  // characters. printf repeats its format for each further argument, so "%s|" yields "a b|" and
  // then "c;d|".
  OpenPipe(&holder, "printf %s| \"a b\" c;d", false, &ok);
  ASSERT_EQ(ok, 1);
  EXPECT_EQ(ReadAll(holder.stream), "a b|c;d|") << "arguments reach the command unchanged";
  ClosePipe(&holder, &ok);
  EXPECT_EQ(ok, 1);
  EXPECT_FALSE(IsStreamOpen(&holder));
}

TEST_F(FileStreams, WritePipeFeedsTheCommand) {
  FileHolder holder;
  int32_t ok = 0;
  std::string target = PathOf("copy");
  // The quotes keep the argument whole even if the path contains blanks, and status=none keeps dd
  // from printing its statistics.
  OpenPipe(&holder, ("dd status=none \"of=" + target + "\"").c_str(), true, &ok);
  ASSERT_EQ(ok, 1);
  std::fputs("piped text", holder.stream);
  // dd sees the end of its input when the stream is closed, so the target can be read only after
  // this call.
  ClosePipe(&holder, &ok);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(ReadFileBytes(target), "piped text");
}

TEST_F(FileStreams, PipeCommandsNeverMeetAShell) {
  const std::string marker = PathOf("ran");
  const std::string commands[] = {
      "true; touch " + marker,
      "true && touch " + marker,
      "true | touch " + marker,
      "echo $(touch " + marker + ")",
      "echo `touch " + marker + "`",
  };
  for (const std::string& command : commands) {
    FileHolder holder;
    int32_t ok = 0;
    OpenPipe(&holder, command.c_str(), false, &ok);
    if (ok == 1) ReadAll(holder.stream);
    // Closing comes before the marker is looked for, so a command that did start has ended by
    // then. Whether the open succeeded does not matter here.
    ClosePipe(&holder, &ok);
    EXPECT_FALSE(Exists(marker)) << command;
  }
}

TEST_F(FileStreams, ClosePipeReportsTheExitStatus) {
  struct Case {
    const char* command;
    int32_t open_ok;
    int32_t close_ok;
  };
  // A command that runs reports its exit status on closing: 0 gives 1, while 1 or 3 gives 0. One
  // that cannot start fails in OpenPipe, and closing the holder, which is still empty, then counts
  // as success.
  const Case cases[] = {
      {"true", 1, 1},
      {"false", 1, 0},
      {"sh -c \"exit 3\"", 1, 0},
      {"zt-no-such-program", 0, 1},
      {"", 0, 1},
      {nullptr, 0, 1},
  };
  for (const Case& c : cases) {
    const char* what = c.command != nullptr ? c.command : "(null)";
    FileHolder holder;
    int32_t ok = -1;
    OpenPipe(&holder, c.command, false, &ok);
    EXPECT_EQ(ok, c.open_ok) << what;
    if (ok == 1) ReadAll(holder.stream);
    ClosePipe(&holder, &ok);
    EXPECT_EQ(ok, c.close_ok) << what;
    EXPECT_FALSE(IsStreamOpen(&holder));
  }
}

TEST_F(FileStreams, ClosePipeOnAFileClosesIt) {
  WriteFileBytes(PathOf("plain"), "x");
  FileHolder holder;
  int32_t ok = 0;
  OpenFileRead(&holder, PathOf("plain").c_str(), &ok);
  ASSERT_EQ(ok, 1);
  // The stream comes from OpenFileRead, so there is no command whose exit status could be
  // reported, and a plain close gives 1.
  ClosePipe(&holder, &ok);
  EXPECT_EQ(ok, 1);
  EXPECT_FALSE(IsStreamOpen(&holder));
}

}  // namespace
