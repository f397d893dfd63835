/*
 * Copies between files and COM streams in each direction and checks the bytes, the HRESULT and the
 * trace. Memory streams serve as real sources and targets, while FailingStream stands in as a
 * destination that can refuse the write or the commit and counts commits. Copies start at the
 * source's current position, so the tests seek where that matters. Streams are reference counted,
 * and each test releases those it created.
 */
#include "common/files/stream_copy.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/mapi/memory_stream.h"
#include "platform/mapi/open_stream_on_file.h"
#include "platform/mapi/stream_base.h"
#include "tests/common/files/traced_files_folder.h"

namespace {

// A stream that takes what it is given until told to fail at one step.
class FailingStream final : public zt::mapi::StreamBase {
 public:
  // Set by a test before the copy; a failing code makes Write refuse the data.
  HRESULT write_result = S_OK;
  HRESULT commit_result = S_OK;
  // Counts the calls to Commit, including those that fail.
  int commits = 0;
  std::string received;

  // Reports an empty stream, since the tests use this class as a destination.
  HRESULT Read(void*, ULONG, ULONG* pcbRead) override {
    if (pcbRead != nullptr) *pcbRead = 0;
    return S_OK;
  }
  HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) override {
    // The count is cleared first, so a refused write reports 0 bytes taken. A successful one takes
    // the full cb bytes.
    if (pcbWritten != nullptr) *pcbWritten = 0;
    if (FAILED(write_result)) return write_result;
    received.append(static_cast<const char*>(pv), cb);
    if (pcbWritten != nullptr) *pcbWritten = cb;
    return S_OK;
  }
  HRESULT Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override { return S_OK; }
  HRESULT SetSize(ULARGE_INTEGER) override { return S_OK; }
  HRESULT Commit(DWORD) override {
    ++commits;
    return commit_result;
  }
  HRESULT Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }

 private:
  // Private, so a test can neither place the stream on the stack nor delete it, and has to give it
  // up through Release.
  ~FailingStream() override = default;
};

class StreamCopy : public TracedFilesFolder {
 protected:
  static std::string StreamText(IStream* stream) {
    LARGE_INTEGER start;
    start.QuadPart = 0;
    // A copy leaves the position at the end of what it wrote, so reading starts with a rewind.
    // Afterwards the stream stands at its end again.
    EXPECT_EQ(stream->Seek(start, STREAM_SEEK_SET, nullptr), S_OK);
    std::string text;
    char buffer[4096];
    ULONG got = 0;
    while (SUCCEEDED(stream->Read(buffer, sizeof buffer, &got)) && got > 0) text.append(buffer, got);
    return text;
  }

  // 5 is odd, so the 256 byte values each occur before the pattern repeats, zero bytes among them.
  static std::string Sample() {
    std::string text(150000, '\0');
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(i * 5 + 3);
    return text;
  }
};

TEST_F(StreamCopy, FileToStreamAndBackGivesTheSameBytes) {
  WriteFileBytes(PathOf("source.bin"), Sample());
  IStream* memory = nullptr;
  ASSERT_EQ(zt::mapi::CreateMemoryStream(nullptr, 0, &memory), S_OK);
  ASSERT_EQ(CopyFile2Stream(PathOf("source.bin").c_str(), memory), S_OK);
  EXPECT_EQ(StreamText(memory), Sample());

  // More than 200000 bytes against the sample's 150000, so a tail left by a missing truncation
  // would show.
  WriteFileBytes(PathOf("copy.bin"), "an older, longer file that must be replaced entirely" + std::string(200000, 'x'));
  LARGE_INTEGER start;
  start.QuadPart = 0;
  // StreamText has read to the end, and without this seek there would be nothing left to copy.
  ASSERT_EQ(memory->Seek(start, STREAM_SEEK_SET, nullptr), S_OK);
  ASSERT_EQ(CopyStream2File(memory, PathOf("copy.bin").c_str()), S_OK);
  EXPECT_EQ(ReadFileBytes(PathOf("copy.bin")), Sample());
  memory->Release();
}

TEST_F(StreamCopy, StreamToStreamCopiesTheRestAndCommits) {
  IStream* source = nullptr;
  ASSERT_EQ(zt::mapi::CreateMemoryStream("skip:keep", 9, &source), S_OK);
  LARGE_INTEGER at;
  // Position 5 lies just behind "skip:", which leaves the four bytes "keep".
  at.QuadPart = 5;
  ASSERT_EQ(source->Seek(at, STREAM_SEEK_SET, nullptr), S_OK);
  auto* destination = new FailingStream;
  EXPECT_EQ(CopyStream2Stream(source, destination), S_OK);
  EXPECT_EQ(destination->received, "keep");
  EXPECT_EQ(destination->commits, 1);
  destination->Release();
  source->Release();
}

TEST_F(StreamCopy, FailedCopySkipsTheCommitAndTracesIt) {
  IStream* source = nullptr;
  ASSERT_EQ(zt::mapi::CreateMemoryStream("data", 4, &source), S_OK);
  auto* destination = new FailingStream;
  destination->write_result = STG_E_MEDIUMFULL;
  EXPECT_EQ(CopyStream2Stream(source, destination), STG_E_MEDIUMFULL);
  // A commit here would make a partial copy look finished.
  EXPECT_EQ(destination->commits, 0);
  EXPECT_NE(Trace().find(" E["), std::string::npos);
  EXPECT_NE(Trace().find("] CopyTo() failed, hResult = 80030070\n"), std::string::npos) << Trace();
  destination->Release();
  source->Release();
}

TEST_F(StreamCopy, FailedCommitIsAFailedCopy) {
  IStream* source = nullptr;
  ASSERT_EQ(zt::mapi::CreateMemoryStream("data", 4, &source), S_OK);
  auto* destination = new FailingStream;
  destination->commit_result = STG_E_WRITEFAULT;
  // The data itself arrived, but the error of the commit has to become the result of the copy.
  EXPECT_EQ(CopyStream2Stream(source, destination), STG_E_WRITEFAULT);
  EXPECT_EQ(destination->commits, 1);
  destination->Release();
  source->Release();
}

TEST_F(StreamCopy, MissingFileTracesTheOpenAndTouchesNothing) {
  auto* destination = new FailingStream;
  EXPECT_EQ(CopyFile2Stream(PathOf("missing").c_str(), destination), STG_E_FILENOTFOUND);
  EXPECT_EQ(destination->commits, 0);
  // The two blanks before "failed" belong to the message and have to match it exactly.
  EXPECT_NE(Trace().find("] OpenStreamOnFile()  failed, hResult = 80030002\n"), std::string::npos) << Trace();
  destination->Release();

  IStream* source = nullptr;
  ASSERT_EQ(zt::mapi::CreateMemoryStream("data", 4, &source), S_OK);
  // The parent folder is missing here, and that is reported with the same code as a missing file.
  EXPECT_EQ(CopyStream2File(source, PathOf("no/folder/file").c_str()), STG_E_FILENOTFOUND);
  source->Release();
}

TEST_F(StreamCopy, FailedCopyIntoAStreamIsTracedByItsStep) {
  WriteFileBytes(PathOf("source.bin"), "abc");
  auto* destination = new FailingStream;
  destination->write_result = STG_E_ACCESSDENIED;
  EXPECT_EQ(CopyFile2Stream(PathOf("source.bin").c_str(), destination), STG_E_ACCESSDENIED);
  std::string trace = Trace();
  // The failure is traced twice, first by the inner copy for its CopyTo step and then by
  // CopyFile2Stream for the call it made. Both lines carry the code 80030005, which is
  // STG_E_ACCESSDENIED.
  EXPECT_NE(trace.find("] CopyTo() failed, hResult = 80030005\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find("] CopyStream2Stream() failed, hResult = 80030005\n"), std::string::npos) << trace;
  destination->Release();
}

TEST_F(StreamCopy, EntryAndExitAreTracedAtLevelThree) {
  // The level has to be raised before the call, or the entry line would be missed. The copy fails
  // on purpose, which shows that the exit line is also written on the error path, with the
  // returned code.
  TraceSetLevel(TRACE_CALL);
  auto* destination = new FailingStream;
  CopyFile2Stream(PathOf("missing").c_str(), destination);
  destination->Release();
  std::string trace = Trace();
  EXPECT_NE(trace.find(" C["), std::string::npos) << trace;
  EXPECT_NE(trace.find("-->CopyFile2Stream()\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find("<--CopyFile2Stream(), ret = 80030002\n"), std::string::npos) << trace;
}

TEST_F(StreamCopy, NullStreamsAreRefused) {
  IStream* stream = nullptr;
  ASSERT_EQ(zt::mapi::CreateMemoryStream(nullptr, 0, &stream), S_OK);
  EXPECT_EQ(CopyStream2Stream(nullptr, stream), E_POINTER);
  EXPECT_EQ(CopyStream2Stream(stream, nullptr), E_POINTER);
  // The file exists, so the null stream is the one thing left to refuse and the result cannot be
  // STG_E_FILENOTFOUND.
  WriteFileBytes(PathOf("f"), "x");
  EXPECT_EQ(CopyFile2Stream(PathOf("f").c_str(), nullptr), E_POINTER);
  stream->Release();
}

}  // namespace
