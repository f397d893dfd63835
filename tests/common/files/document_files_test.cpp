// Document export and import with side files, over real RPC against the
// test server's documents, pages and logs.
#include "common/files/document_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/files/word_file.h"
#include "common/stubs/program_numbers.h"
#include "tests/common/files/files_test_folder.h"
#include "tests/server/server_fixture.h"

namespace {

using zttest::Bytes;
using zttest::ClientPtr;
using zttest::Fault;
using zttest::HostState;
using zttest::kHost;
using zttest::StoredDocument;

constexpr const char* kUser = "ANNA";
// Call numbers within the "alpha" program, as SetFault and Calls take them. They must match the
// numbers the client really sends, or a fault would never strike and a count would stay 0.
constexpr uint32_t kGetInfo = 20;
constexpr uint32_t kPutLog = 22;
constexpr uint32_t kGetPageBlock = 59;
constexpr uint32_t kPutPageBlock = 60;
constexpr uint32_t kGetLog = 72;
constexpr uint32_t kMakeDocument = 3;

// The seed shifts the whole pattern, so parts with different seeds differ from their first byte:
// seed 1 starts 1, 8, 15 and seed 2 starts 2, 9, 16. Values wrap at 256.
Bytes Pattern(size_t size, int seed) {
  Bytes bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + seed);
  return bytes;
}

// Gives stored bytes the type that ReadFileBytes returns, so the two can be compared.
std::string AsText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Each test gets a server with one user, a connected client and a scratch folder. Documents are
// planted and inspected directly in the server's store, so the function under test is what makes
// the RPC calls that a test counts or breaks.
class DocumentFiles : public zttest::ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    ASSERT_FALSE(folder_.path().empty());
    // The user must exist before Seed or an import can give it documents.
    server().WithHost(kHost, [](HostState& h) { h.AddUser(kUser, "pw"); });
    client_.reset(Connect("tcp", ALPHA_PROGRAM));
    ASSERT_NE(client_, nullptr);
  }
  std::string PathOf(const std::string& name) const { return folder_.PathOf(name); }

  // A desk document with the given parts and log.
  int32_t Seed(const std::map<std::pair<short, short>, Bytes>& pages, const std::vector<std::string>& log,
               short pot = zttest::kPotDesk) {
    // The keys are (page, part), with pages counted from 1 and parts from 0. Find cannot miss
    // here, as the document was added one line earlier under the same user.
    return server().ReadHost<int32_t>(kHost, [&](HostState& h) {
      int32_t faxid = h.store.AddDocument(kUser, pot);
      StoredDocument& d = *h.store.Find(kUser, faxid);
      d.pages = pages;
      d.log = log;
      return faxid;
    });
  }

  // Returns a copy, so a test can compare it after the store access has ended. An unknown number
  // gives an empty document instead of a null access.
  StoredDocument Document(int32_t faxid) {
    return server().ReadHost<StoredDocument>(kHost, [&](HostState& h) {
      StoredDocument* d = h.store.Find(kUser, faxid);
      return d != nullptr ? *d : StoredDocument{};
    });
  }

  int DocumentCount() {
    return server().ReadHost<int>(kHost, [](HostState& h) {
      return static_cast<int>(h.store.Owner(kUser).documents.size());
    });
  }

  // The two-page document of the file set example: page 1 with parts 0 and
  // 4, page 2 with part 1, and a log.
  int32_t SeedExample() {
    // The sizes are chosen for the 1024-byte blocks: 3000 bytes need three, the last one partly
    // filled, and 1024 fill one exactly. The log line of 100 characters is the longest that leaves
    // room for a NUL in its 101-byte field.
    return Seed({{{1, 0}, Pattern(3000, 1)}, {{1, 4}, Bytes{'h', 'i', '\n'}}, {{2, 1}, Pattern(1024, 2)}},
                {"created", "sent to 0891234", std::string(100, 'L')});
  }

  ScratchDir folder_{"zt_docfiles"};
  ClientPtr client_;
};

TEST_F(DocumentFiles, ExportWritesThePartsTheLogAndTheFlagWords) {
  const int32_t faxid = SeedExample();
  int32_t count = -1;
  const std::string base = PathOf("B");
  DocExport(client_.get(), kUser, faxid, zttest::kPotDesk, base.c_str(), &count);
  // Three parts, the log and the .inf file.
  EXPECT_EQ(count, 5);
  EXPECT_TRUE(ReadFileBytes(base + ".1a") == AsText(Pattern(3000, 1)));
  EXPECT_EQ(ReadFileBytes(base + ".1e"), "hi\n");
  EXPECT_TRUE(ReadFileBytes(base + ".2b") == AsText(Pattern(1024, 2)));
  EXPECT_EQ(ReadFileBytes(base + ".log"),
            "created\nsent to 0891234\n" + std::string(100, 'L') + "\n");
  // ReadWordFile is given no array size, so the array must hold the largest file it may read.
  int32_t words[kWordFileMaxValues];
  int16_t pages = 0;
  ReadWordFile((base + ".inf").c_str(), words, &pages);
  ASSERT_EQ(pages, 2);
  // One word per page with bit n set for part n: parts 0 and 4 give 0x1 + 0x10, and part 1 on page
  // 2 gives 0x2.
  EXPECT_EQ(words[0], 0x11);
  EXPECT_EQ(words[1], 0x2);

  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) names.insert(entry.path().filename());
  // Comparing the whole folder also shows that no helper file stays behind.
  EXPECT_EQ(names, (std::set<std::string>{"B.1a", "B.1e", "B.2b", "B.log", "B.inf"}));
}

TEST_F(DocumentFiles, ExportThenImportGivesBackTheSameDocument) {
  const int32_t faxid = SeedExample();
  int32_t exported = 0;
  DocExport(client_.get(), kUser, faxid, zttest::kPotDesk, PathOf("B").c_str(), &exported);
  ASSERT_EQ(exported, 5);

  int32_t made = 0, imported = -1;
  DocImport(client_.get(), kUser, PathOf("B").c_str(), false, &made, &imported);
  // Three parts and the log are counted.
  EXPECT_EQ(imported, 4) << "the .inf is not imported";
  ASSERT_NE(made, 0);
  ASSERT_NE(made, faxid);
  EXPECT_EQ(DocumentCount(), 2) << "one document made";
  const StoredDocument original = Document(faxid);
  const StoredDocument copy = Document(made);
  // EXPECT_TRUE with a count keeps a failure from printing thousands of bytes.
  EXPECT_TRUE(copy.pages == original.pages) << copy.pages.size() << " parts";
  EXPECT_EQ(copy.log, original.log);
}

TEST_F(DocumentFiles, ImportTakesOnlyItsOwnBaseNameAndWholePartNumbers) {
  const std::map<std::string, std::string> files = {
      {"B.1a", "page one"}, {"B.3q", "page three part 16"}, {"B.log", "line\n"}, {"B.inf", std::string(4, '\0')},
      {"B.x.1a", "other base"}, {"B.1ab", "no page"}, {"B.0a", "no page"}, {"B.1001a", "no page"},
      {"B.1r", "no part"}, {"BB.1a", "other base"}, {"B", "no extension"}, {"C.2b", "other base"},
  };
  for (const auto& [name, bytes] : files) WriteFileBytes(PathOf(name), bytes);
  int32_t made = 0, imported = -1;
  DocImport(client_.get(), kUser, PathOf("B").c_str(), false, &made, &imported);
  // B.1a, B.3q and B.log. B.inf has the right base but is not counted, and B.x.1a belongs to base
  // B.x, since the stem runs to the last dot.
  EXPECT_EQ(imported, 3);
  // Page 2 is absent from the files and stays absent: the numbers come from the names and are not
  // closed up.
  const StoredDocument d = Document(made);
  std::map<std::pair<short, short>, Bytes> expected = {
      {{1, 0}, Bytes{'p', 'a', 'g', 'e', ' ', 'o', 'n', 'e'}},
      {{3, 16}, [] {
         std::string t = "page three part 16";
         return Bytes(t.begin(), t.end());
       }()},
  };
  EXPECT_EQ(d.pages, expected);
  EXPECT_EQ(d.log, std::vector<std::string>{"line"});
}

TEST_F(DocumentFiles, ImportAcceptsBackslashesAndTellsWhereItLooks) {
  WriteFileBytes(PathOf("D.1a"), "x");
  std::string pattern = folder_.path().string() + "\\D";
  // Turns the folder's own separators round as well, so the whole path has to be converted, not
  // just the last step.
  for (char& c : pattern) {
    if (c == '/') c = '\\';
  }
  int32_t made = 0, imported = 0;
  testing::internal::CaptureStdout();
  DocImport(client_.get(), kUser, pattern.c_str(), true, &made, &imported);
  std::string said = testing::internal::GetCapturedStdout();
  EXPECT_EQ(imported, 1);
  // The folder is reported with forward slashes, as it is after conversion.
  EXPECT_EQ(said, "opendir " + folder_.path().string() + "\nbasename D\n");
}

TEST_F(DocumentFiles, ImportWarnsAboutAFileThatFailsAndGoesOn) {
  WriteFileBytes(PathOf("B.1a"), "good");
  std::filesystem::create_directory(PathOf("B.2b"));  // opens, but cannot be read
  int32_t made = 0, imported = 0;
  testing::internal::CaptureStderr();
  DocImport(client_.get(), kUser, PathOf("B").c_str(), false, &made, &imported);
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(imported, 1);
  // The import warning names the file without its folder, whereas the export messages give the
  // whole path.
  EXPECT_EQ(said, "warning: cannot import B.2b, ec = 12\n");
  EXPECT_EQ(Document(made).pages.size(), 1u);
}

TEST_F(DocumentFiles, ImportMakesNoDocumentWithoutMatchingFilesOrWhenRefused) {
  WriteFileBytes(PathOf("other.1a"), "x");
  // Both start values are ones the import would not produce, so it shows whether each was written:
  // imported becomes 0, made stays as it was.
  int32_t made = -7, imported = -1;
  DocImport(client_.get(), kUser, PathOf("B").c_str(), false, &made, &imported);
  EXPECT_EQ(imported, 0);
  EXPECT_EQ(made, -7) << "untouched without a document";
  // The document is made only once a matching file has been found, so a wrong base name leaves no
  // empty document on the server.
  EXPECT_EQ(Calls("alpha", kMakeDocument), 0);

  DocImport(client_.get(), kUser, PathOf("missing/B").c_str(), false, &made, &imported);
  EXPECT_EQ(imported, 0);

  WriteFileBytes(PathOf("B.1a"), "x");
  server().SetFault("alpha", kMakeDocument, Fault::Refuse(0));
  // Here a file matches but the server makes no document. The import must stop there, as there is
  // no document number to send blocks to; made may be null in this call.
  DocImport(client_.get(), kUser, PathOf("B").c_str(), false, nullptr, &imported);
  EXPECT_EQ(imported, 0);
  EXPECT_EQ(Calls("alpha", kPutPageBlock), 0);
  EXPECT_EQ(DocumentCount(), 0);
}

TEST_F(DocumentFiles, ExportWarnsAboutAMissingPartAndGoesOn) {
  const int32_t faxid = Seed({{{1, 0}, Bytes{1, 2, 3}}}, {});
  // The flag words claim part 5 of page 1, which the server does not hold.
  server().WithHost(kHost, [&](HostState& h) { h.store.Find(kUser, faxid)->page_info[1] = 0x21; });
  int32_t count = 0;
  testing::internal::CaptureStderr();
  DocExport(client_.get(), kUser, faxid, zttest::kPotDesk, PathOf("B").c_str(), &count);
  std::string said = testing::internal::GetCapturedStderr();
  // 0x21 is bits 0 and 5, and part 5 has the letter f. A part the server lacks is a warning and
  // the export goes on, unlike a file that cannot be created, which ends it.
  EXPECT_EQ(said, "warning: " + PathOf("B.1f") + " not found\n");
  EXPECT_EQ(count, 3);  // B.1a, B.log, B.inf
  EXPECT_FALSE(FilesTestFolder::Exists(PathOf("B.1f")));
}

TEST_F(DocumentFiles, ExportThatFailsHalfWayKeepsWhatItWroteCountsItAndSaysWhy) {
  const int32_t faxid = SeedExample();
  std::filesystem::create_directory(PathOf("B.1e"));  // the second part cannot be created
  int32_t count = -1;
  testing::internal::CaptureStderr();
  DocExport(client_.get(), kUser, faxid, zttest::kPotDesk, PathOf("B").c_str(), &count);
  std::string said = testing::internal::GetCapturedStderr();
  // Only B.1a was finished before the failure. The count must say so, because that file stays in
  // the folder.
  EXPECT_EQ(count, 1);
  EXPECT_EQ(said, "error: cannot export " + PathOf("B.1e") + ", ec = 9\n");
  EXPECT_TRUE(FilesTestFolder::Exists(PathOf("B.1a")));
  // The export ends at the failed part: no later part, no log, no flag words.
  for (const char* name : {"B.2b", "B.log", "B.inf"}) {
    EXPECT_FALSE(FilesTestFolder::Exists(PathOf(name))) << name;
  }
}

TEST_F(DocumentFiles, ExportOfAnUnreadableDocumentWritesNothing) {
  server().SetFault("alpha", kGetInfo, Fault::SystemError());
  // Starts at -1 to show that the export sets the count to 0 even when it fails at once.
  int32_t count = -1;
  testing::internal::CaptureStderr();
  DocExport(client_.get(), kUser, 1, zttest::kPotDesk, PathOf("B").c_str(), &count);
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(count, 0);
  // The failed call is traced too (level 1); the tool's own line says what failed.
  EXPECT_THAT(said, testing::HasSubstr("error: cannot read the pages of document 1\n"));
  // The flag words are fetched before any file is made, so not even an .inf appears.
  EXPECT_TRUE(std::filesystem::is_empty(folder_.path()));
}

struct PartSize {
  size_t size;
  int calls;  // page-block calls: one per block and the empty one
};

TEST_F(DocumentFiles, PageExportFetchesBlocksUntilAnEmptyAnswer) {
  // The number of calls is the size divided by 1024, rounded up, plus one for the empty answer.
  // 1024 bytes take 1 + 1 calls, 1025 take 2 + 1 and 10000 take 10 + 1. A short block does not end
  // the transfer, so a single byte still takes two calls.
  const PartSize sizes[] = {{0, 1}, {1, 2}, {1023, 2}, {1024, 2}, {1025, 3}, {3072, 4}, {10000, 11}};
  for (const PartSize& s : sizes) {
    const int32_t faxid = Seed({{{2, 3}, Pattern(s.size, 9)}}, {});
    // Calls keeps counting through the whole test, so each size is measured as a difference.
    const int before = Calls("alpha", kGetPageBlock);
    const std::string path = PathOf("part");
    // A part of size 0 that exists is a success with an empty file; a part that does not exist is
    // kDocFilePartMissing, tested below.
    EXPECT_EQ(ExportPageRaw(client_.get(), kUser, faxid, zttest::kPotDesk, 2, 3, path.c_str()), kDocFileOk)
        << s.size;
    EXPECT_TRUE(ReadFileBytes(path) == AsText(Pattern(s.size, 9))) << s.size;
    EXPECT_EQ(Calls("alpha", kGetPageBlock) - before, s.calls) << s.size;
  }
}

TEST_F(DocumentFiles, PageExportFailuresLeaveNoFile) {
  const int32_t faxid = Seed({{{1, 0}, Pattern(5000, 3)}}, {});
  const std::string path = PathOf("part");
  struct Case {
    const char* what;
    short page;
    std::string file;
    bool fault;
    int32_t code;
  };
  const Case cases[] = {
      {"no such part", 1, path, false, kDocFilePartMissing},
      {"the call fails", 1, path, true, kDocFileCallFailed},
      {"the file cannot be made", 1, PathOf("none/part"), false, kDocFileNotCreated},
  };
  for (const Case& c : cases) {
    // Without this the fault of the second case would still be set in the third, which has to fail
    // on its file alone.
    server().ClearFaults();
    if (c.fault) server().SetFault("alpha", kGetPageBlock, Fault::SystemError());
    // The document holds only part 0 of page 1, so part 7 is the one that is missing.
    const short part = c.code == kDocFilePartMissing ? 7 : 0;
    EXPECT_EQ(ExportPageRaw(client_.get(), kUser, faxid, zttest::kPotDesk, c.page, part, c.file.c_str()), c.code)
        << c.what;
    EXPECT_FALSE(FilesTestFolder::Exists(c.file)) << c.what;
  }
}

// Files that cannot take the whole answer are no export: with every file
// capped at 1000 bytes, each export reports a write failure and leaves nothing.
TEST_F(DocumentFiles, ExportsThatCannotWriteEveryByteLeaveNoFile) {
  std::vector<std::string> log;
  // 40 lines of 90 characters with their newlines make 3640 bytes. Like the 5000-byte part and the
  // 3000-byte text, that is well over the cap.
  for (int i = 0; i < 40; ++i) log.push_back(std::string(90, 'l'));
  const auto text = Pattern(3000, 5);
  const int32_t faxid = Seed({{{1, 0}, Pattern(5000, 3)}, {{1, 4}, text}}, log);
  const std::string path = PathOf("capped");
  // Set after the seeding and in force until the end of the test, so it covers all three exports.
  FileSizeLimit full(1000);

  const int32_t page = ExportPageRaw(client_.get(), kUser, faxid, zttest::kPotDesk, 1, 0, path.c_str());
  // Buffered output may fail at a write or not until the flush, so either code is accepted.
  EXPECT_THAT(page, testing::AnyOf(kDocFileWriteFailed, kDocFileFlushFailed));
  EXPECT_FALSE(FilesTestFolder::Exists(path)) << "page part";

  // The log and text exports answer 1 for success and 0 for failure, not with the kDocFile codes
  // of the page functions.
  EXPECT_EQ(ExportDocLog(client_.get(), kUser, faxid, zttest::kPotDesk, "", path.c_str()), 0);
  EXPECT_FALSE(FilesTestFolder::Exists(path)) << "log";

  // ExportDocText takes the pot before the document number, ExportDocLog after it. Both are
  // integers, so a swap would still compile.
  EXPECT_EQ(ExportDocText(client_.get(), kUser, zttest::kPotDesk, faxid, 1, 1, path.c_str()), 0);
  EXPECT_FALSE(FilesTestFolder::Exists(path)) << "text";
}

TEST_F(DocumentFiles, PageImportSendsBlocksAtTheirOffsets) {
  const int32_t faxid = Seed({}, {});
  for (size_t size : {0, 1, 1024, 1025, 5000}) {
    const std::string path = PathOf("part");
    WriteFileBytes(path, AsText(Pattern(size, 4)));
    const int before = Calls("alpha", kPutPageBlock);
    EXPECT_EQ(ImportPageRaw(client_.get(), kUser, faxid, 3, 2, path.c_str()), kDocFileOk) << size;
    // Rounded up to whole blocks: 1025 bytes take 2 calls and 5000 take 5. Unlike the export there
    // is no closing empty block, so an empty file succeeds without a call.
    EXPECT_EQ(Calls("alpha", kPutPageBlock) - before, static_cast<int>((size + 1023) / 1024)) << size;
    // The document starts without parts and size 0 sends nothing, so at() would throw for it.
    if (size > 0) {
      EXPECT_TRUE(Document(faxid).pages.at({3, 2}) == Pattern(size, 4)) << size;
    }
  }
}

TEST_F(DocumentFiles, PageImportReportsMissingFilesAndRefusals) {
  const int32_t faxid = Seed({}, {});
  EXPECT_EQ(ImportPageRaw(client_.get(), kUser, faxid, 1, 0, PathOf("missing").c_str()), kDocFileNotRead);
  WriteFileBytes(PathOf("part"), "data");
  // A number 99 above the only document made here is unknown to the server.
  EXPECT_EQ(ImportPageRaw(client_.get(), kUser, faxid + 99, 1, 0, PathOf("part").c_str()), kDocFileCallFailed)
      << "the server refuses an unknown document";
  server().SetFault("alpha", kPutPageBlock, Fault::Drop());
  // A dropped call gives the same code as a refusal, so the caller cannot tell them apart by the
  // code.
  EXPECT_EQ(ImportPageRaw(client_.get(), kUser, faxid, 1, 0, PathOf("part").c_str()), kDocFileCallFailed);
}

TEST_F(DocumentFiles, LogExportFollowsTheCursorInBatches) {
  std::vector<std::string> log;
  // Numbered lines make a lost, repeated or misplaced batch visible in the comparison.
  for (int i = 0; i < 23; ++i) log.push_back("line " + std::to_string(i));
  const int32_t faxid = Seed({}, log);
  ASSERT_EQ(ExportDocLog(client_.get(), kUser, faxid, zttest::kPotDesk, "de", PathOf("B.log").c_str()), 1);
  std::string expected;
  for (const std::string& line : log) expected += line + "\n";
  EXPECT_EQ(ReadFileBytes(PathOf("B.log")), expected);
  // The third batch has only 3 lines, yet one more call follows: the end is an empty answer, not a
  // short one.
  EXPECT_EQ(Calls("alpha", kGetLog), 4) << "10, 10, 3 lines, then none";
}

TEST_F(DocumentFiles, LogExportFailuresRemoveTheFile) {
  const int32_t faxid = Seed({}, {"x"});
  // The export reports failure instead of leaving an empty log, which would look like a document
  // without entries.
  EXPECT_EQ(ExportDocLog(client_.get(), kUser, faxid + 99, zttest::kPotDesk, "", PathOf("B.log").c_str()), 0)
      << "the server answers false for an unknown document";
  EXPECT_FALSE(FilesTestFolder::Exists(PathOf("B.log")));
  server().SetFault("alpha", kGetLog, Fault::SystemError());
  EXPECT_EQ(ExportDocLog(client_.get(), kUser, faxid, zttest::kPotDesk, "", PathOf("B.log").c_str()), 0);
  EXPECT_FALSE(FilesTestFolder::Exists(PathOf("B.log")));
}

// A log answer of one line that fills all 101 bytes of its field (no NUL),
// cursor 1: flag, count, the list's presence flags, then the line.
std::vector<uint8_t> FullLineAnswer() {
  std::vector<uint8_t> bytes = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0};
  bytes.insert(bytes.end(), 101, 'F');
  // XDR fills a field up to a multiple of four bytes: 101 + 3 = 104.
  bytes.insert(bytes.end(), 3, 0);
  return bytes;
}

TEST_F(DocumentFiles, LogLinesThatFillTheirFieldArePrintedWithinIt) {
  const int32_t faxid = Seed({}, {"only"});
  // The made-up answer is given once; then the real server continues from cursor 1. That is
  // already past its single line, so "only" does not appear in the file.
  server().SetFault("alpha", kGetLog, Fault::RawReply(FullLineAnswer()).Times(1));
  ASSERT_EQ(ExportDocLog(client_.get(), kUser, faxid, zttest::kPotDesk, "", PathOf("B.log").c_str()), 1);
  // The line has no NUL, so the export must stop at the field's 101 bytes instead of printing
  // until it meets one.
  EXPECT_EQ(ReadFileBytes(PathOf("B.log")), std::string(101, 'F') + "\n");
}

TEST_F(DocumentFiles, LogExportStopsWhenTheCursorDoesNotMove) {
  const int32_t faxid = Seed({}, {"only"});
  // Without Times the same answer keeps coming. The first moves the cursor to 1, the second brings
  // 1 again, and the export gives up after two calls. Without that check it would ask forever and
  // the file would keep growing.
  server().SetFault("alpha", kGetLog, Fault::RawReply(FullLineAnswer()));
  EXPECT_EQ(ExportDocLog(client_.get(), kUser, faxid, zttest::kPotDesk, "", PathOf("B.log").c_str()), 0);
  EXPECT_EQ(Calls("alpha", kGetLog), 2);
  EXPECT_FALSE(FilesTestFolder::Exists(PathOf("B.log")));
}

TEST_F(DocumentFiles, LogImportSendsEachLineAndSplitsLongOnes) {
  const int32_t faxid = Seed({}, {});
  const std::string long_line(1500, 'y');
  WriteFileBytes(PathOf("B.log"), "first\n\nthird without end\n" + long_line + "\nlast");
  EXPECT_EQ(ImportDocLog(client_.get(), kUser, faxid, PathOf("B.log").c_str()), kDocFileOk);
  // The blank line is kept as an empty entry, and "last" is sent although no newline ends it. The
  // 1500 characters become entries of 1024 and 476, so a long line does not come back as one line
  // in a later export.
  EXPECT_EQ(Document(faxid).log,
            (std::vector<std::string>{"first", "", "third without end", long_line.substr(0, 1024),
                                      long_line.substr(1024), "last"}));
}

TEST_F(DocumentFiles, LogImportReportsMissingFilesAndRefusals) {
  const int32_t faxid = Seed({}, {});
  EXPECT_EQ(ImportDocLog(client_.get(), kUser, faxid, PathOf("missing").c_str()), kDocFileNotRead);
  WriteFileBytes(PathOf("B.log"), "a\nb\n");
  server().SetFault("alpha", kPutLog, Fault::Refuse(0));
  // Two lines are waiting, but the call count below shows that the second is not tried.
  EXPECT_EQ(ImportDocLog(client_.get(), kUser, faxid, PathOf("B.log").c_str()), kDocFileCallFailed);
  EXPECT_EQ(Calls("alpha", kPutLog), 1) << "the first refusal ends the import";
}

TEST_F(DocumentFiles, TextExportTakesPrintedTextElseTelexText) {
  const auto text = [](const std::string& t) { return Bytes(t.begin(), t.end()); };
  // Part 4 is printed text and part 6 telex text. Page 3 has both, so printed text must win; page
  // 4 has neither and adds nothing. Page 5 needs several blocks.
  const int32_t faxid = Seed({{{1, 4}, text("printed one\n")},
                              {{2, 6}, text("telex two\n")},
                              {{3, 4}, text("printed three\n")},
                              {{3, 6}, text("telex three\n")},
                              {{4, 0}, Pattern(50, 1)},
                              {{5, 4}, text(std::string(3000, 'p'))}},
                             {});
  struct Case {
    int32_t first;
    int32_t last;
    std::string expected;
  };
  // The range is cut to the pages there are: 0..1 gives page 1 and 5..99 gives page 5. A range
  // without text, or a reversed one such as 3..2, is still a success with an empty file.
  const Case cases[] = {
      {1, 5, "printed one\ntelex two\nprinted three\n" + std::string(3000, 'p')},
      {2, 3, "telex two\nprinted three\n"},
      {4, 4, ""},
      {0, 1, "printed one\n"},
      {5, 99, std::string(3000, 'p')},
      {3, 2, ""},
  };
  for (const Case& c : cases) {
    const std::string path = PathOf("text.txt");
    EXPECT_EQ(ExportDocText(client_.get(), kUser, zttest::kPotDesk, faxid, c.first, c.last, path.c_str()), 1)
        << c.first << ".." << c.last;
    // The cases share one path, so this also shows that an export replaces the earlier text and
    // does not append to it.
    EXPECT_EQ(ReadFileBytes(path), c.expected) << c.first << ".." << c.last;
  }
}

// A page flag answer that claims `pages` pages, with only page 1 holding
// `firstWord`: the count, then the 1000 fixed words.
std::vector<uint8_t> PageFlagsAnswer(int32_t pages, int32_t firstWord) {
  std::vector<uint8_t> bytes;
  const auto put = [&bytes](int32_t value) {
    // Sent as big-endian words: 5000 is 0x1388 and becomes 0, 0, 0x13, 0x88. The unsigned copy
    // gives -3 a well-defined bit pattern to shift.
    const uint32_t v = static_cast<uint32_t>(value);
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(v >> shift));
  };
  put(pages);
  put(firstWord);
  // Starts at 1 because firstWord is already word 0; the answer has 1000 words whatever the count
  // claims.
  for (int i = 1; i < 1000; ++i) put(0);
  return bytes;
}

TEST_F(DocumentFiles, PageCountsFromTheServerStayWithinTheFlagWords) {
  struct Case {
    const char* what;
    int32_t pages;
    int16_t words;  // in the written .inf
    int32_t count;  // files DocExport reports
    std::string text;
  };
  // 5000 pages are cut to the 1000 words, which gives two parts, the log and the .inf. A count of
  // -3 is treated as 0 pages, so only the log and the .inf are written.
  const Case cases[] = {
      {"more pages than the answer holds", 5000, 1000, 4, "t"},
      {"a negative page count", -3, 0, 2, ""},
  };
  const int32_t faxid = Seed({{{1, 0}, Bytes{1, 2}}, {{1, 4}, Bytes{'t'}}}, {"x"});
  for (const Case& c : cases) {
    server().ClearFaults();
    // 0x11 names parts 0 and 4, the two that are seeded, so no missing part changes the count.
    server().SetFault("alpha", kGetInfo, Fault::RawReply(PageFlagsAnswer(c.pages, 0x11)));
    // The base differs per case, P1000 and P0, so the second cannot read files left by the first.
    const std::string base = PathOf(std::string("P") + std::to_string(c.words));
    int32_t count = -1;
    DocExport(client_.get(), kUser, faxid, zttest::kPotDesk, base.c_str(), &count);
    EXPECT_EQ(count, c.count) << c.what;
    int32_t words[kWordFileMaxValues];
    int16_t read = -1;
    ReadWordFile((base + ".inf").c_str(), words, &read);
    EXPECT_EQ(read, c.words) << c.what;

    const std::string text = PathOf("text.txt");
    // The last page asked for, 9999, is above both the claimed 5000 and the 1000 words, so the
    // limit has to come from the export itself.
    EXPECT_EQ(ExportDocText(client_.get(), kUser, zttest::kPotDesk, faxid, 1, 9999, text.c_str()), 1) << c.what;
    EXPECT_EQ(ReadFileBytes(text), c.text) << c.what;
  }
}

TEST_F(DocumentFiles, TextExportFailuresRemoveTheFile) {
  const int32_t faxid = Seed({{{1, 4}, Bytes{'t'}}}, {});
  server().SetFault("alpha", kGetInfo, Fault::SystemError());
  EXPECT_EQ(ExportDocText(client_.get(), kUser, zttest::kPotDesk, faxid, 1, 1, PathOf("t").c_str()), 0);
  EXPECT_FALSE(FilesTestFolder::Exists(PathOf("t")));
  server().ClearFaults();
  // The earlier fault is cleared first, so the export gets past the flag words and fails when it
  // fetches the text.
  server().SetFault("alpha", kGetPageBlock, Fault::SystemError());
  EXPECT_EQ(ExportDocText(client_.get(), kUser, zttest::kPotDesk, faxid, 1, 1, PathOf("t").c_str()), 0);
  EXPECT_FALSE(FilesTestFolder::Exists(PathOf("t")));
}

}  // namespace
