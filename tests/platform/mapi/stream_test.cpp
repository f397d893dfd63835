// The contract both stream kinds share, run against each: positions, sizes,
// copies and reference counts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/mapi/memory_stream.h"
#include "platform/mapi/open_stream_on_file.h"
#include "tests/platform/base/scratch_folder.h"

namespace {

// Runs one set of IStream checks against a stream on a file and a stream in memory. A StreamKind
// pairs a name with a factory, and the fixture's Make() calls the factory of the kind under test.
// The stream it returns stands at position 0 with one reference, which the test gives back with
// Release. The small helpers ask for position, size and content through the interface itself, so
// the checks do not depend on how a stream keeps its bytes.
LARGE_INTEGER Move(LONGLONG value) {
  LARGE_INTEGER move;
  move.QuadPart = value;
  return move;
}

ULARGE_INTEGER Count(ULONGLONG value) {
  ULARGE_INTEGER count;
  count.QuadPart = value;
  return count;
}

// Reads from the current position in pieces of up to 100 bytes until a read succeeds with 0 bytes,
// which is how these streams signal the end. The stream is left at its end, so callers seek first
// if they want the whole content.
std::string ReadRest(IStream* stream) {
  std::string text;
  char buffer[100];
  ULONG got = 0;
  while (SUCCEEDED(stream->Read(buffer, sizeof buffer, &got)) && got > 0) text.append(buffer, got);
  return text;
}

ULONGLONG Position(IStream* stream) {
  ULARGE_INTEGER at{};
  // A move by 0 from the current position changes nothing and reports where the stream stands.
  EXPECT_EQ(stream->Seek(Move(0), STREAM_SEEK_CUR, &at), S_OK);
  return at.QuadPart;
}

ULONGLONG Size(IStream* stream) {
  STATSTG status{};
  // STATFLAG_NONAME asks for no name, so there is no string to free afterwards.
  EXPECT_EQ(stream->Stat(&status, STATFLAG_NONAME), S_OK);
  return status.cbSize.QuadPart;
}

// Makes a read-write stream holding the given bytes, positioned at 0.
struct StreamKind {
  const char* name;
  std::function<IStream*(const std::string& folder, const std::string& bytes)> make;
};

IStream* MakeFileStream(const std::string& folder, const std::string& bytes) {
  // Numbers the files across calls, so that several streams made in one folder do not overwrite
  // each other.
  static int serial = 0;
  std::string path = folder + "/stream" + std::to_string(++serial);
  IStream* stream = nullptr;
  EXPECT_EQ(OpenStreamOnFile(nullptr, nullptr, STGM_CREATE | STGM_READWRITE, path.c_str(), nullptr, &stream),
            S_OK);
  // With no bytes to write the new stream is already at 0. Otherwise the write leaves the position
  // at the end, and the seek puts it back to the start that StreamKind promises.
  if (stream != nullptr && !bytes.empty()) {
    EXPECT_EQ(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr), S_OK);
    EXPECT_EQ(stream->Seek(Move(0), STREAM_SEEK_SET, nullptr), S_OK);
  }
  return stream;
}

// The folder is ignored; the parameter is there so that the signature fits StreamKind::make.
IStream* MakeMemoryStream(const std::string&, const std::string& bytes) {
  IStream* stream = nullptr;
  EXPECT_EQ(zt::mapi::CreateMemoryStream(bytes.data(), static_cast<ULONG>(bytes.size()), &stream), S_OK);
  return stream;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StreamKind. Without it, failures would show the parameter as raw bytes.
void PrintTo(const StreamKind& kind, std::ostream* os) { *os << kind.name; }

const StreamKind kKinds[] = {{"File", MakeFileStream}, {"Memory", MakeMemoryStream}};

// Each TEST_P below runs once for every entry of kKinds.
class StreamContract : public ScratchFolder, public testing::WithParamInterface<StreamKind> {
 protected:
  StreamContract() : ScratchFolder("zt_stream") {}

  IStream* Make(const std::string& bytes) { return GetParam().make(folder_.string(), bytes); }
};

TEST_P(StreamContract, ReadsWhatWasWrittenAndStopsAtTheEnd) {
  IStream* stream = Make("");
  ASSERT_NE(stream, nullptr);
  ULONG written = 0;
  ASSERT_EQ(stream->Write("hello world", 11, &written), S_OK);
  EXPECT_EQ(written, 11u);
  EXPECT_EQ(Position(stream), 11u);
  EXPECT_EQ(Size(stream), 11u);

  // Offset 6 is the "w": "hello " takes the first six bytes.
  ASSERT_EQ(stream->Seek(Move(6), STREAM_SEEK_SET, nullptr), S_OK);
  char buffer[16] = {};
  ULONG got = 0;
  // Sixteen bytes are asked for and five are left. A short read is still S_OK, so callers must go
  // by the count.
  EXPECT_EQ(stream->Read(buffer, sizeof buffer, &got), S_OK);
  EXPECT_EQ(got, 5u) << "short read at the end";
  EXPECT_EQ(std::string(buffer, got), "world");
  // At the end the result is again S_OK, with a count of 0.
  EXPECT_EQ(stream->Read(buffer, sizeof buffer, &got), S_OK);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(stream->Read(buffer, 0, nullptr), S_OK) << "null counts are allowed";
  EXPECT_EQ(stream->Release(), 0u);
}

struct SeekCase {
  const char* what;
  LONGLONG start;
  LONGLONG move;
  DWORD origin;
  HRESULT hr;
  ULONGLONG position;  // afterwards
};

// The stream has 10 bytes and each case starts at 5. From the end, -4 gives 10 - 4 = 6, while -11
// gives -1 and is refused. INT64_MAX added to 10 does not fit a signed 64-bit position and is
// refused as well. A position past the end, such as 90, is allowed.
TEST_P(StreamContract, SeeksFromEachOriginAndRefusesPositionsBeforeTheStart) {
  const SeekCase cases[] = {
      {"from the start", 5, 3, STREAM_SEEK_SET, S_OK, 3},
      {"forward from here", 5, 2, STREAM_SEEK_CUR, S_OK, 7},
      {"back from here", 5, -5, STREAM_SEEK_CUR, S_OK, 0},
      {"back from the end", 5, -4, STREAM_SEEK_END, S_OK, 6},
      {"beyond the end", 5, 90, STREAM_SEEK_SET, S_OK, 90},
      {"before the start", 5, -1, STREAM_SEEK_SET, STG_E_INVALIDFUNCTION, 5},
      {"before the start from here", 5, -6, STREAM_SEEK_CUR, STG_E_INVALIDFUNCTION, 5},
      {"before the start from the end", 5, -11, STREAM_SEEK_END, STG_E_INVALIDFUNCTION, 5},
      {"unknown origin", 5, 0, 3, STG_E_INVALIDFUNCTION, 5},
      {"overflowing", 5, INT64_MAX, STREAM_SEEK_END, STG_E_INVALIDFUNCTION, 5},
  };
  IStream* stream = Make("0123456789");
  ASSERT_NE(stream, nullptr);
  for (const SeekCase& c : cases) {
    // Puts the position back, since the case before may have left it elsewhere, for example at 90.
    ASSERT_EQ(stream->Seek(Move(c.start), STREAM_SEEK_SET, nullptr), S_OK);
    // A value no case expects, so a successful seek that forgets to report its position is
    // noticed.
    ULARGE_INTEGER at = Count(12345);
    EXPECT_EQ(stream->Seek(Move(c.move), c.origin, &at), c.hr) << c.what;
    if (c.hr == S_OK) {
      EXPECT_EQ(at.QuadPart, c.position) << c.what;
    }
    // Checked after refusals too: a failed seek must leave the position at 5.
    EXPECT_EQ(Position(stream), c.position) << c.what;
  }
  stream->Release();
}

TEST_P(StreamContract, WritingBeyondTheEndFillsTheGapWithZeros) {
  IStream* stream = Make("ab");
  ASSERT_NE(stream, nullptr);
  // The seek passes the end at 2. The write at 4 then makes the stream 5 bytes long, with bytes 2
  // and 3 as the gap.
  ASSERT_EQ(stream->Seek(Move(4), STREAM_SEEK_SET, nullptr), S_OK);
  ASSERT_EQ(stream->Write("z", 1, nullptr), S_OK);
  ASSERT_EQ(stream->Seek(Move(0), STREAM_SEEK_SET, nullptr), S_OK);
  // The length is passed because the expected text contains NULs.
  EXPECT_EQ(ReadRest(stream), std::string("ab\0\0z", 5));
  stream->Release();
}

TEST_P(StreamContract, SetSizeCutsAndGrows) {
  IStream* stream = Make("0123456789");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->SetSize(Count(4)), S_OK);
  EXPECT_EQ(Size(stream), 4u);
  // Growing again after the cut must bring zeros, not the old "45" that stood at those offsets.
  EXPECT_EQ(stream->SetSize(Count(6)), S_OK);
  // SetSize is not relied on for the position, so the read starts from an explicit seek.
  ASSERT_EQ(stream->Seek(Move(0), STREAM_SEEK_SET, nullptr), S_OK);
  EXPECT_EQ(ReadRest(stream), std::string("0123\0\0", 6));
  stream->Release();
}

TEST_P(StreamContract, CopyToCopiesFromTheCurrentPositionAndCounts) {
  // The step 13 is odd, so the byte values repeat only after 256 positions, and a copy shifted by
  // fewer bytes than that would differ.
  const std::string bytes = [] {
    std::string text(200000, '\0');
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(i * 13 + 1);
    return text;
  }();
  struct Case {
    const char* what;
    LONGLONG from;
    ULONGLONG cb;
    ULONGLONG copied;
  };
  // UINT64_MAX means up to the end of the source. The bounded case takes 65537 bytes, one more
  // than 64 KiB, so a copy made in blocks of that size has to finish with a single byte.
  const Case cases[] = {
      {"everything", 0, UINT64_MAX, bytes.size()},
      {"the rest from the middle", 70000, UINT64_MAX, bytes.size() - 70000},
      {"a bounded part", 10, 65537, 65537},
      {"nothing", 0, 0, 0},
      {"from the end", static_cast<LONGLONG>(bytes.size()), UINT64_MAX, 0},
  };
  for (const Case& c : cases) {
    IStream* source = Make(bytes);
    // The destination is a memory stream for both kinds and stands after "head:", so the copy must
    // append at its current position and keep what comes before.
    IStream* destination = MakeMemoryStream("", "head:");
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(destination->Seek(Move(0), STREAM_SEEK_END, nullptr), S_OK);
    ASSERT_EQ(source->Seek(Move(c.from), STREAM_SEEK_SET, nullptr), S_OK);
    // Both counts start at 1, so a count of 0 has to be written, not just left alone.
    ULARGE_INTEGER read = Count(1), written = Count(1);
    EXPECT_EQ(source->CopyTo(destination, Count(c.cb), &read, &written), S_OK) << c.what;
    EXPECT_EQ(read.QuadPart, c.copied) << c.what;
    EXPECT_EQ(written.QuadPart, c.copied) << c.what;
    // The source moves by exactly the bytes copied: from 10, a copy of 65537 ends at 65547.
    EXPECT_EQ(Position(source), static_cast<ULONGLONG>(c.from) + c.copied) << c.what;
    ASSERT_EQ(destination->Seek(Move(0), STREAM_SEEK_SET, nullptr), S_OK);
    EXPECT_EQ(ReadRest(destination), "head:" + bytes.substr(static_cast<size_t>(c.from), c.copied)) << c.what;
    source->Release();
    destination->Release();
  }
}

TEST_P(StreamContract, CopyToReportsTheDestinationsFailure) {
  IStream* source = Make("some bytes");
  ASSERT_NE(source, nullptr);
  ULARGE_INTEGER read = Count(1), written = Count(1);
  // Even when the destination is null, both counts are reset to 0.
  EXPECT_EQ(source->CopyTo(nullptr, Count(UINT64_MAX), &read, &written), STG_E_INVALIDPOINTER);
  EXPECT_EQ(read.QuadPart, 0u);
  EXPECT_EQ(written.QuadPart, 0u);

  std::string path = PathOf("read-only");
  { std::FILE* f = std::fopen(path.c_str(), "w"); std::fclose(f); }
  IStream* destination = nullptr;
  // Opened for reading, so the write inside CopyTo is refused and CopyTo has to pass that error
  // on.
  ASSERT_EQ(OpenStreamOnFile(nullptr, nullptr, STGM_READ, path.c_str(), nullptr, &destination), S_OK);
  EXPECT_EQ(source->CopyTo(destination, Count(UINT64_MAX), &read, &written), STG_E_ACCESSDENIED);
  EXPECT_EQ(written.QuadPart, 0u);
  destination->Release();
  source->Release();
}

TEST_P(StreamContract, CountsReferencesAndAnswersForItsInterfaces) {
  IStream* stream = Make("x");
  ASSERT_NE(stream, nullptr);
  // A new stream has one reference, so this makes two. In the loop QueryInterface raises it to
  // three and Release brings it back to two.
  EXPECT_EQ(stream->AddRef(), 2u);
  for (const IID* iid : {&IID_IUnknown, &IID_ISequentialStream, &IID_IStream}) {
    void* got = nullptr;
    ASSERT_EQ(stream->QueryInterface(*iid, &got), S_OK);
    // The three interfaces form one chain of inheritance, so each request yields the same pointer.
    EXPECT_EQ(got, static_cast<void*>(stream));
    EXPECT_EQ(stream->Release(), 2u);
  }
  const IID other = {0x12345678, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
  // Starts non-null to show that a refused request clears the pointer.
  void* got = stream;
  EXPECT_EQ(stream->QueryInterface(other, &got), E_NOINTERFACE);
  EXPECT_EQ(got, nullptr);
  EXPECT_EQ(stream->QueryInterface(IID_IStream, nullptr), E_POINTER);
  EXPECT_EQ(stream->Release(), 1u);
  EXPECT_EQ(stream->Release(), 0u);
}

TEST_P(StreamContract, UnsupportedSlotsSaySo) {
  IStream* stream = Make("x");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->Commit(STGC_DEFAULT), S_OK);
  EXPECT_EQ(stream->Revert(), S_OK);
  EXPECT_EQ(stream->LockRegion(Count(0), Count(1), 0), STG_E_INVALIDFUNCTION);
  EXPECT_EQ(stream->UnlockRegion(Count(0), Count(1), 0), STG_E_INVALIDFUNCTION);
  // Set to a real stream first, so the null expected afterwards must come from Clone.
  IStream* clone = stream;
  EXPECT_EQ(stream->Clone(&clone), E_NOTIMPL);
  EXPECT_EQ(clone, nullptr);
  STATSTG status{};
  ASSERT_EQ(stream->Stat(&status, STATFLAG_DEFAULT), S_OK);
  EXPECT_EQ(status.type, STGTY_STREAM);
  // STATFLAG_DEFAULT permits a name, which the caller would have to free. The streams give none.
  EXPECT_EQ(status.pwcsName, nullptr);
  EXPECT_EQ(stream->Stat(nullptr, STATFLAG_DEFAULT), STG_E_INVALIDPOINTER);
  stream->Release();
}

// The names become the suffix of the test names, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, StreamContract, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<StreamKind>& info) { return std::string(info.param.name); });

}  // namespace
