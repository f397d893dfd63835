// What only the stream on a file does: open modes, errors of the file
// system, the file's own status and its descriptor's life.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/mapi/open_stream_on_file.h"
#include "tests/platform/base/scratch_folder.h"

namespace {

class FileStream : public ScratchFolder {
 protected:
  FileStream() : ScratchFolder("zt_file_stream") {}

  // Listing the folder opens a descriptor of its own, which is counted too. It is there in each
  // call, so only differences between two counts mean anything. The path ties this to Linux.
  static int OpenDescriptors() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
      (void)entry;
      ++count;
    }
    return count;
  }
};

// With planted set, a file "f" exists before the open, whatever name is then opened; without it
// "f" is absent.
struct OpenCase {
  const char* what;
  const char* name;  // in the folder; "" for the folder itself
  bool planted;
  ULONG flags;
  HRESULT hr;
};

TEST_F(FileStream, OpenReportsStorageErrors) {
  // Two cases are easily confused: a missing folder on the way gives STG_E_FILENOTFOUND, while a
  // path through something that is a file, "f/g", gives STG_E_PATHNOTFOUND. The access value 3 is
  // STGM_WRITE and STGM_READWRITE together, which is no mode.
  const OpenCase cases[] = {
      {"read an existing file", "f", true, STGM_READ, S_OK},
      {"read a missing file", "f", false, STGM_READ, STG_E_FILENOTFOUND},
      {"read in a missing folder", "none/f", false, STGM_READ, STG_E_FILENOTFOUND},
      {"create a new file", "f", false, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, S_OK},
      {"create over an existing file", "f", true, STGM_CREATE | STGM_WRITE, S_OK},
      {"create for reading only", "f", false, STGM_CREATE | STGM_READ, STG_E_INVALIDFLAG},
      {"write a missing file without create", "f", false, STGM_READWRITE, STG_E_FILENOTFOUND},
      {"a folder", "", true, STGM_READ, STG_E_ACCESSDENIED},
      {"a file taken for a folder", "f/g", true, STGM_READ, STG_E_PATHNOTFOUND},
      {"both access bits", "f", true, 3, STG_E_INVALIDFLAG},
      {"unknown flag bits", "f", true, STGM_READ | 0x04000000, STG_E_INVALIDFLAG},
  };
  for (const OpenCase& c : cases) {
    // A case that creates the file would otherwise leave it behind for the next one, which may
    // rely on its absence.
    std::filesystem::remove_all(PathOf("f"));
    if (c.planted) WriteFileBytes(PathOf("f"), "contents");
    // The pointer starts as a non-null dummy that is never followed, so finding null after a
    // failed open proves that the function cleared it.
    IStream* stream = reinterpret_cast<IStream*>(this);
    HRESULT hr = OpenStreamOnFile(nullptr, nullptr, c.flags, PathOf(c.name).c_str(), nullptr, &stream);
    EXPECT_EQ(hr, c.hr) << c.what;
    if (hr == S_OK) {
      ASSERT_NE(stream, nullptr) << c.what;
      stream->Release();
    } else {
      EXPECT_EQ(stream, nullptr) << c.what;
    }
  }
  IStream* stream = nullptr;
  // A null path and a null place for the result are both refused with the same pointer error.
  EXPECT_EQ(OpenStreamOnFile(nullptr, nullptr, STGM_READ, nullptr, nullptr, &stream), STG_E_INVALIDPOINTER);
  EXPECT_EQ(OpenStreamOnFile(nullptr, nullptr, STGM_READ, PathOf("f").c_str(), nullptr, nullptr),
            STG_E_INVALIDPOINTER);
}

TEST_F(FileStream, CreateEmptiesAnExistingFile) {
  WriteFileBytes(PathOf("f"), "old contents");
  IStream* stream = nullptr;
  ASSERT_EQ(OpenStreamOnFile(nullptr, nullptr, STGM_CREATE | STGM_READWRITE, PathOf("f").c_str(), nullptr, &stream),
            S_OK);
  // The three bytes written are shorter than the old contents, so any part of those that survived
  // the open would show in the comparison.
  ASSERT_EQ(stream->Write("new", 3, nullptr), S_OK);
  stream->Release();
  EXPECT_EQ(ReadFileBytes(PathOf("f")), "new") << "written straight through, no commit needed";
}

TEST_F(FileStream, AccessModesAreHonoured) {
  WriteFileBytes(PathOf("f"), "abc");
  char buffer[4];
  // The count starts at 9 so that the 0 checked below must have been stored by the refused write.
  ULONG count = 9;
  IStream* reader = nullptr;
  ASSERT_EQ(OpenStreamOnFile(nullptr, nullptr, STGM_READ, PathOf("f").c_str(), nullptr, &reader), S_OK);
  EXPECT_EQ(reader->Write("x", 1, &count), STG_E_ACCESSDENIED);
  EXPECT_EQ(count, 0u);
  ULARGE_INTEGER size;
  size.QuadPart = 0;
  EXPECT_EQ(reader->SetSize(size), STG_E_ACCESSDENIED);
  reader->Release();

  IStream* writer = nullptr;
  ASSERT_EQ(OpenStreamOnFile(nullptr, nullptr, STGM_WRITE, PathOf("f").c_str(), nullptr, &writer), S_OK);
  EXPECT_EQ(writer->Read(buffer, sizeof buffer, &count), STG_E_ACCESSDENIED);
  // A stream opened for writing starts at the beginning, so one byte replaces the 'a' and leaves
  // "bc".
  EXPECT_EQ(writer->Write("X", 1, nullptr), S_OK);
  EXPECT_EQ(writer->Commit(STGC_DEFAULT), S_OK);
  writer->Release();
  EXPECT_EQ(ReadFileBytes(PathOf("f")), "Xbc") << "an existing file is not emptied without create";
}

TEST_F(FileStream, StatGivesTheFilesSizeTimesAndMode) {
  WriteFileBytes(PathOf("f"), "0123456789");
  struct stat status {};
  ASSERT_EQ(stat(PathOf("f").c_str(), &status), 0);
  IStream* stream = nullptr;
  // The sharing bit is included to show that Stat returns the flags as given, not just the access
  // mode.
  const ULONG flags = STGM_READ | STGM_SHARE_DENY_WRITE;
  ASSERT_EQ(OpenStreamOnFile(nullptr, nullptr, flags, PathOf("f").c_str(), nullptr, &stream), S_OK);
  STATSTG stat_record{};
  ASSERT_EQ(stream->Stat(&stat_record, STATFLAG_NONAME), S_OK);
  EXPECT_EQ(stat_record.type, STGTY_STREAM);
  EXPECT_EQ(stat_record.cbSize.QuadPart, 10u);
  EXPECT_EQ(stat_record.grfMode, flags);
  // FILETIME counts steps of 100 nanoseconds from 1601. Dividing by 10000000 gives seconds, and
  // taking off the 11644473600 seconds between 1601 and 1970 gives Unix time, so the Unix epoch
  // itself comes out as 0. Fractions of a second are dropped, as st_mtime has none.
  ULONGLONG mtime = static_cast<ULONGLONG>(stat_record.mtime.dwHighDateTime) << 32 | stat_record.mtime.dwLowDateTime;
  EXPECT_EQ(mtime / 10000000 - 11644473600ull, static_cast<ULONGLONG>(status.st_mtime));
  stream->Release();
}

TEST_F(FileStream, ReleaseClosesTheFile) {
  WriteFileBytes(PathOf("f"), "x");
  // The baseline is taken after the file has been written, so only the stream's own descriptor can
  // change the count.
  const int before = OpenDescriptors();
  IStream* stream = nullptr;
  ASSERT_EQ(OpenStreamOnFile(nullptr, nullptr, STGM_READ, PathOf("f").c_str(), nullptr, &stream), S_OK);
  EXPECT_EQ(OpenDescriptors(), before + 1);
  // The extra reference makes the first Release leave the file open; only the last one closes it.
  stream->AddRef();
  stream->Release();
  EXPECT_EQ(OpenDescriptors(), before + 1) << "still referenced";
  stream->Release();
  EXPECT_EQ(OpenDescriptors(), before);
}

}  // namespace
