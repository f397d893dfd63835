// The print processor in a spooler of the test's own process (served to
// the stand-in shell over the spooler's socket): the ends of a document
// between reader and writer, and file mode with its hand-over to the
// printer mailer of the job's user.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/dynamic_library.h"
#include "platform/base/kernel_objects.h"
#include "platform/base/message_box.h"
#include "tests/platform/base/run_tool.h"
#include "platform/base/system_folders.h"
#include "platform/com/ansi.h"
#include "platform/spool/spool_service.h"
#include "platform/spool/winspool.h"
#include "print/mailbox/mailbox.h"
#include "print/mailer/mailer_pipe.h"
#include "tests/platform/base/forked.h"
#include "tests/print/print_path_fixture.h"
#include "tests/print/stream_builder.h"

namespace {

class PrintProcessorTest : public PrintPathTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(PrintPathTest::SetUp());
    MessageBoxTakeRecords();
    ASSERT_TRUE(AddPrintProcessor("InternalPPR", ZT_PROCESSOR)) << GetLastError();
    for (const char* name : {"InternalFPR", "InternalTPR", "FAX MAPI Printer", "fax mapi printer"})
      ASSERT_TRUE(SpoolerAddPrinter(name, "Internal Fax Driver", "FILE:", "InternalPPR", "RAW")) << name;
    ASSERT_TRUE(SpoolerStartServing()) << GetLastError();
  }
  void TearDown() override {
    SpoolerStopServing();
    SpoolerReset();
    PrintPathTest::TearDown();
  }

  static JobState Queue(const char* printer, const std::string& document, const std::string& stream,
                        const std::string& user = CurrentUserName()) {
    const DWORD id = SpoolerQueueJobAs(printer, user.c_str(), document.c_str(), stream.data(),
                                       static_cast<DWORD>(stream.size()));
    EXPECT_NE(id, 0u) << GetLastError();
    return SpoolerJobWait(id);
  }

  // Whether another process may take the printer mutex (a writer's probe
  // may hold it for a moment as it finds the reader gone).
  static bool PrinterMutexFree() {
    return Reaped(Forked([] {
             HANDLE mutex = OpenMutex(MUTEX_ALL_ACCESS, FALSE, kPrinterMutexName);
             if (!mutex) return 0;  // nobody holds it open: free
             const DWORD got = WaitForSingleObject(mutex, 10000);
             return got == WAIT_OBJECT_0 || got == WAIT_ABANDONED ? 0 : 1;
           })) == 0;
  }

  ScratchDir temp_{"zt_print_temp"};
  ScopedEnv temp_env_{"TMPDIR", temp_.path().string()};
};

std::string TwoPageStream() {
  return ztdriver::RasterStream({MarkedPage(1688, 30, {{1, 1}}), MarkedPage(1688, 30, {{2, 2}})});
}

// ---- The ends of a document

struct ShellEndCase {
  const char* name;
  const char* code;
  HRESULT result;
};

void PrintTo(const ShellEndCase& c, std::ostream* os) { *os << c.name; }

class ShellEnds : public PrintProcessorTest, public testing::WithParamInterface<ShellEndCase> {};

// A shell that ends well before any job came leaves the library polling
// until the time-out; one that fails gives its own 32-bit code. Either way
// the shell is gone and both mutexes are free afterwards.
TEST_P(ShellEnds, GiveTheTimeOutOrTheShellsCode) {
  ScopedEnv exit("ZT_TEST_SHELL_EXIT", GetParam().code);
  const std::string file = Write("doc.pbm", PbmBytes({MarkedPage(1688, 10, {{1, 1}})}));
  int32_t counter = 0;
  EXPECT_EQ(static_cast<uint32_t>(Print(file, 1, &counter)), static_cast<uint32_t>(GetParam().result));
  EXPECT_EQ(counter, 0);
  EXPECT_EQ(OpenMutex(SYNCHRONIZE, FALSE, DocumentMutexName(("00" + file).c_str()).c_str()), nullptr)
      << "nobody holds the document mutex";
  EXPECT_TRUE(PrinterMutexFree());
}

INSTANTIATE_TEST_SUITE_P(Cases, ShellEnds,
                         testing::Values(ShellEndCase{"EndedWell", "0", kZtPrintTimeout},
                                         ShellEndCase{"Failed", "0x80041234", static_cast<HRESULT>(0x80041234u)}),
                         [](const testing::TestParamInfo<ShellEndCase>& info) { return info.param.name; });

TEST_F(PrintProcessorTest, AfterARefusedBlockTheShellEndsAndBothMutexesAreFree) {
  server().SetFault("alpha", 60, zttest::Fault::Refuse(0));
  const std::string file = Write("doc.pbm", PbmBytes({MarkedPage(1688, 10, {{1, 1}}), MarkedPage(1688, 10, {{2, 2}})}));
  int32_t counter = 0;
  EXPECT_EQ(Print(file, 1, &counter), E_FAIL);
  EXPECT_EQ(OpenMutex(SYNCHRONIZE, FALSE, DocumentMutexName(("00" + file).c_str()).c_str()), nullptr);
  EXPECT_TRUE(PrinterMutexFree());
}

// The reader timed out and went; a job that comes later finds nobody
// holding the mutex at its first page and ends there.
TEST_F(PrintProcessorTest, AWriterWithoutAReaderEndsAtItsFirstPage) {
  HANDLE event = CreatePrinterEvent();  // as a reader that left it behind
  MailBoxHandle look{};
  ASSERT_TRUE(OpenMailBox(&look, true, false));
  const JobState job = Queue("InternalFPR", "late", TwoPageStream());
  EXPECT_EQ(job.end, JobEnd::kPrinted);
  EXPECT_EQ(MailBoxGetState(look.box), MAILBOX_PAGE_READY);
  const auto* page = reinterpret_cast<const Bitmap*>(look.box->payload);
  EXPECT_EQ(page->height, 2338);
  EXPECT_EQ(page->bits[216 * 1 + 6], 0xFF) << "the first page stands there, the second was never written";
  EXPECT_EQ(page->bits[216 * 2 + 7], 0x00);
  EXPECT_TRUE(PrinterMutexFree()) << "the writer's probe gave the mutex back";
  CloseMailBox(&look);
  CloseHandle(event);
}

// A reader that dies with a page waiting: the writer's probe finds the
// mutex abandoned and ends the job, and the next document goes through.
TEST_F(PrintProcessorTest, AReaderKilledMidDocumentEndsTheJobAndTheNextStartsAtOnce) {
  Signal waiting;
  const pid_t reader = Forked([&] {
    HANDLE mutex = CreatePrinterMutex();
    HANDLE event = CreatePrinterEvent();
    if (!mutex || !event || WaitForSingleObject(mutex, INFINITE) != WAIT_OBJECT_0) return 1;
    if (WaitForSingleObject(event, 60000) != WAIT_OBJECT_0) return 2;
    MailBoxHandle box{};
    if (!OpenMailBox(&box, false, false)) return 3;
    waiting.Raise();
    for (;;) pause();
  });
  const DWORD id = SpoolerQueueJobAs("InternalFPR", CurrentUserName().c_str(), "first", TwoPageStream().data(),
                                     static_cast<DWORD>(TwoPageStream().size()));
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(waiting.Await());
  Killed(reader);
  EXPECT_EQ(SpoolerJobWait(id).end, JobEnd::kPrinted) << "the writer ended its job";

  const std::string file = Write("next.pbm", PbmBytes({MarkedPage(1688, 10, {{1, 1}})}));
  int32_t counter = 0;
  EXPECT_EQ(Print(file, 1, &counter), S_OK);
  EXPECT_EQ(counter, 1);
}

// ---- File mode

// The printer mailer of the job's user: answers each request as the mailer
// does and keeps them.
class TestMailer {
 public:
  TestMailer(std::string folder, int requests, const std::string& user = CurrentUserName())
      : folder_(std::move(folder)) {
    const std::string name = MailerPipeName(user);
    pipe_ = CreateNamedPipe(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE | PIPE_READMODE_BYTE | PIPE_WAIT, 1,
                            2048, 2048, 1000, nullptr);
    EXPECT_NE(pipe_, INVALID_HANDLE_VALUE);
    thread_ = std::thread([this, requests] {
      for (int i = 0; i < requests; ++i) {
        if (!ConnectNamedPipe(pipe_, nullptr) && GetLastError() != ERROR_PIPE_CONNECTED) return;
        PrinterMailerRequest request{};
        DWORD read = 0;
        if (!ReadFile(pipe_, &request, sizeof request, &read, nullptr) || read != sizeof request) return;
        // Recorded before the reply: the job may end, and the test look,
        // as soon as the reply is read.
        {
          std::lock_guard<std::mutex> guard(lock_);
          requests_.push_back(request);
        }
        PrinterMailerReply reply{};
        if (request.code == MAILER_GET_TEMP_DIR) MailerFieldCopy(reply.path, folder_ + "/");
        DWORD written = 0;
        WriteFile(pipe_, &reply, sizeof reply, &written, nullptr);
        DisconnectNamedPipe(pipe_);
      }
    });
  }
  ~TestMailer() {
    thread_.join();
    CloseHandle(pipe_);
  }
  std::vector<PrinterMailerRequest> Requests() {
    std::lock_guard<std::mutex> guard(lock_);
    return requests_;
  }

 private:
  std::string folder_;
  HANDLE pipe_ = INVALID_HANDLE_VALUE;
  std::mutex lock_;
  std::vector<PrinterMailerRequest> requests_;
  std::thread thread_;
};

std::string Output(const std::vector<std::string>& argv) { return RunTool(argv).output; }

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The files of a folder (the scratch folders of a test lie in the
// temporary folder too).
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (!entry.is_directory()) names.push_back(entry.path().filename());
  return names;
}

TEST_F(PrintProcessorTest, AFaxMapiJobBecomesATiffHandedToTheUsersMailer) {
  ScratchDir user_temp{"zt_print_user"};
  std::vector<PrinterMailerRequest> requests;
  {
    TestMailer mailer(user_temp.path().string(), 2);
    EXPECT_EQ(Queue("FAX MAPI Printer", "Quarterly report", TwoPageStream()).end, JobEnd::kPrinted);
    requests = [&] {
      // The hand-over is the job's last step: both requests are in.
      return mailer.Requests();
    }();
  }
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].code, MAILER_GET_TEMP_DIR);
  EXPECT_EQ(requests[1].code, MAILER_SEND_FILE);
  EXPECT_EQ(MailerFieldText(requests[1].text), "Quarterly report");
  const std::string path = MailerFieldText(requests[1].path);
  EXPECT_EQ(std::filesystem::path(path).parent_path(), user_temp.path());
  EXPECT_EQ(std::filesystem::path(path).extension(), ".tif");
  EXPECT_EQ(FilesIn(user_temp.path().string()), std::vector<std::string>{std::filesystem::path(path).filename()})
      << "the placeholder is gone";
  struct stat info{};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_EQ(info.st_uid, geteuid());
  const std::string tiff = Output({"tiffinfo", path});
  EXPECT_EQ(Count(tiff, "Image Width: 1728"), 2u) << tiff;
  EXPECT_EQ(Count(tiff, "CCITT Group 4"), 2u) << tiff;
  EXPECT_TRUE(MessageBoxTakeRecords().empty());
}

TEST_F(PrintProcessorTest, AFaxMapiTextBecomesATextFileWithCarriageReturns) {
  ScratchDir user_temp{"zt_print_user"};
  std::vector<PrinterMailerRequest> requests;
  {
    TestMailer mailer(user_temp.path().string(), 2);
    EXPECT_EQ(Queue("FAX MAPI Printer", "note", ztdriver::TextStream("one\ntwo\n")).end, JobEnd::kPrinted);
    requests = mailer.Requests();
  }
  ASSERT_EQ(requests.size(), 2u);
  const std::string path = MailerFieldText(requests[1].path);
  EXPECT_EQ(std::filesystem::path(path).extension(), ".txt");
  EXPECT_EQ(ReadFileBytes(path), "one\r\ntwo\r\n");
}

TEST_F(PrintProcessorTest, WithoutAMailerEachFailedCallShowsOneBoxAndTheFileIsDeleted) {
  EXPECT_EQ(Queue("FAX MAPI Printer", "nobody reads it", TwoPageStream()).end, JobEnd::kFailed);
  const std::vector<MessageBoxRecord> boxes = MessageBoxTakeRecords();
  ASSERT_EQ(boxes.size(), 2u) << "the folder request and the hand-over";
  for (const MessageBoxRecord& box : boxes) {
    EXPECT_EQ(box.caption, "FAX/TELEX MAPI Printer");
    EXPECT_EQ(box.text, "can't find mail process pipe\r\nfor user '" + CurrentUserName() + "'");
    EXPECT_EQ(box.style & 0xF0, MB_ICONERROR);
  }
  EXPECT_TRUE(FilesIn(temp_.path().string()).empty()) << "nothing left in the spooler's temporary folder";
}

struct FolderCase {
  const char* name;
  bool link;  // else another account's folder
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class RefusedFolders : public PrintProcessorTest, public testing::WithParamInterface<FolderCase> {};

// The user names the folder the spooler writes into: a link, or a folder
// another account owns, is not written.
TEST_P(RefusedFolders, FailTheJobAndLeaveNoFile) {
  ScratchDir target{"zt_print_target"};
  const std::string named = GetParam().link ? files_.PathOf("link") : target.path().string();
  if (GetParam().link) {
    std::filesystem::create_symlink(target.path(), named);
  } else {
    ASSERT_EQ(chown(named.c_str(), 65534, 65534), 0);
  }
  {
    TestMailer mailer(named, 1);
    EXPECT_EQ(Queue("FAX MAPI Printer", "refused", TwoPageStream()).end, JobEnd::kFailed);
  }
  EXPECT_TRUE(FilesIn(target.path().string()).empty());
  EXPECT_TRUE(FilesIn(temp_.path().string()).empty());
  EXPECT_TRUE(MessageBoxTakeRecords().empty()) << "the mailer answered";
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedFolders,
                         testing::Values(FolderCase{"Link", true}, FolderCase{"AnotherAccounts", false}),
                         [](const testing::TestParamInfo<FolderCase>& info) { return info.param.name; });

TEST_F(PrintProcessorTest, AJobPrintedToAFileWritesItAndMailsNothing) {
  const std::string output = files_.PathOf("printed.tif");
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinter("FAX MAPI Printer", &printer, nullptr));
  std::u16string name = u"to a file";
  std::u16string file = zt::com::Utf8ToWide(output);
  DOC_INFO_1W info{reinterpret_cast<LPWSTR>(name.data()), reinterpret_cast<LPWSTR>(file.data()), nullptr};
  const DWORD id = StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&info));
  ASSERT_NE(id, 0u);
  const std::string stream = TwoPageStream();
  DWORD written = 0;
  ASSERT_TRUE(WritePrinter(printer, stream.data(), static_cast<DWORD>(stream.size()), &written));
  ASSERT_TRUE(EndDocPrinter(printer));
  ClosePrinter(printer);
  EXPECT_EQ(SpoolerJobWait(id).end, JobEnd::kPrinted);
  EXPECT_EQ(Count(Output({"tiffinfo", output}), "Image Width: 1728"), 2u);
  EXPECT_TRUE(MessageBoxTakeRecords().empty()) << "no mailer was asked";
  EXPECT_TRUE(FilesIn(temp_.path().string()).empty());
}

// Only the exact case of the name selects file mode: the lower-case printer
// is an internal one, whose job without a reader fails at once.
TEST_F(PrintProcessorTest, TheFileModeNameIsMatchedInItsExactCase) {
  EXPECT_EQ(Queue("fax mapi printer", "lower", TwoPageStream()).end, JobEnd::kFailed);
  EXPECT_TRUE(MessageBoxTakeRecords().empty()) << "no mailer was asked";
  EXPECT_TRUE(FilesIn(temp_.path().string()).empty());
}

}  // namespace

namespace {

struct ArgumentCase {
  const char* name;
  int32_t block_size;
  const char* user;
};

void PrintTo(const ArgumentCase& c, std::ostream* os) { *os << c.name; }

class RefusedArguments : public PrintProcessorTest, public testing::WithParamInterface<ArgumentCase> {};

// Refused before anything starts: no shell, no kernel object of the document.
TEST_P(RefusedArguments, AreInvalidBeforeAnythingStarts) {
  const std::string file = Write("doc.pbm", PbmBytes({MarkedPage(1688, 10, {{1, 1}})}));
  int32_t counter = 0;
  EXPECT_EQ(ZTPrintDocument(printer_, file.c_str(), client_, GetParam().block_size, GetParam().user, kDocument,
                            &counter, 1, FALSE),
            E_INVALIDARG);
  EXPECT_EQ(OpenEvent(SYNCHRONIZE, FALSE, kPrinterEventName), nullptr);
  EXPECT_EQ(Calls("alpha", 60), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedArguments,
                         testing::Values(ArgumentCase{"BlockSizeZero", 0, kUser},
                                         ArgumentCase{"BlockSizeNegative", -8192, kUser},
                                         ArgumentCase{"UserOfElevenCharacters", 8192, "elevenchars"}),
                         [](const testing::TestParamInfo<ArgumentCase>& info) { return info.param.name; });

TEST(PrinterHandles, ClosingNoPrinterIsAccepted) {
  ZTPRINTER none = nullptr;
  EXPECT_EQ(ZTClosePrinter(&none), S_OK);
  EXPECT_EQ(ZTClosePrinter(nullptr), S_OK);
}

}  // namespace

namespace {

// A job of another account than the spooler's ("nobody"): the account's
// mailer reaches the spooler through the runtime group, as the setup
// allows.
class OtherAccountTest : public PrintProcessorTest {
 protected:
  void SetUp() override {
    chmod(runtime_.path().c_str(), 0755);
    chmod(temp_.path().c_str(), 0755);
    ASSERT_EQ(chmod(shared_.path().c_str(), 01777), 0);
    PrintProcessorTest::SetUp();
  }
  ScopedEnv group_{"ZT_RUNTIME_GROUP", "nogroup"};
  ScratchDir shared_{"zt_print_shared"};
  ScopedEnv folder_{"ZTMAPIPRTMP", shared_.path().string()};
};

TEST_F(OtherAccountTest, TheHandedFileIsGivenToTheJobsUser) {
  Signal listening;
  const pid_t mailer = Forked([&] {
    const gid_t groups[] = {65534};
    if (setgroups(1, groups) != 0 || setgid(65534) != 0 || setuid(65534) != 0) return 90;
    HANDLE pipe = CreateNamedPipe(MailerPipeName("nobody").c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE | PIPE_WAIT, 1,
                                  2048, 2048, 1000, nullptr);
    if (pipe == INVALID_HANDLE_VALUE) return 91;
    listening.Raise();
    if (!ConnectNamedPipe(pipe, nullptr) && GetLastError() != ERROR_PIPE_CONNECTED) return 92;
    PrinterMailerRequest request{};
    DWORD read = 0;
    if (!ReadFile(pipe, &request, sizeof request, &read, nullptr) || request.code != MAILER_SEND_FILE) return 93;
    PrinterMailerReply reply{};
    DWORD written = 0;
    WriteFile(pipe, &reply, sizeof reply, &written, nullptr);
    const std::string path = MailerFieldText(request.path);
    struct stat info{};
    if (stat(path.c_str(), &info) != 0 || info.st_uid != 65534 || (info.st_mode & 07777) != 0600) return 94;
    // The mailer reads the file and deletes it when it has mailed it.
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return 95;
    close(fd);
    return unlink(path.c_str()) == 0 ? 0 : 96;
  });
  ASSERT_TRUE(listening.Await());
  const DWORD id = SpoolerQueueJobAs("FAX MAPI Printer", "nobody", "theirs", TwoPageStream().data(),
                                     static_cast<DWORD>(TwoPageStream().size()));
  ASSERT_NE(id, 0u) << GetLastError();
  EXPECT_EQ(SpoolerJobWait(id).end, JobEnd::kPrinted);
  EXPECT_EQ(Reaped(mailer), 0);
  EXPECT_TRUE(FilesIn(shared_.path().string()).empty());
}

// A pipe of the user's name that another account made is not the user's
// mailer: nothing goes to it, and the file is deleted.
TEST_F(OtherAccountTest, APipeOfTheUsersNameMadeByAnotherAccountIsRefused) {
  {
    // Named for nobody, but made by this process's account.
    TestMailer impostor(files_.path().string(), 1, "nobody");
    EXPECT_EQ(Queue("FAX MAPI Printer", "theirs", TwoPageStream(), "nobody").end, JobEnd::kFailed);
    EXPECT_TRUE(impostor.Requests().empty());
    // Lets the impostor's thread end, whether the refused call reached it
    // or not.
    HANDLE knock = NamedPipeConnect(MailerPipeName("nobody").c_str(), static_cast<uid_t>(-1));
    if (knock && knock != INVALID_HANDLE_VALUE) CloseHandle(knock);
  }
  EXPECT_EQ(MessageBoxTakeRecords().size(), 1u) << "the hand-over's failed call";
  EXPECT_TRUE(FilesIn(shared_.path().string()).empty());
}

}  // namespace

namespace {

// The processor's exports called as the spooler calls them.
class ProcessorExports : public PrintProcessorTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(PrintProcessorTest::SetUp());
    library_ = DynamicLibraryOpen(ZT_PROCESSOR);
    ASSERT_NE(library_, nullptr);
    enum_ = reinterpret_cast<EnumPrintProcessorDatatypesWFn>(DynamicLibrarySymbol(library_, "EnumPrintProcessorDatatypesW"));
    open_ = reinterpret_cast<OpenPrintProcessorFn>(DynamicLibrarySymbol(library_, "OpenPrintProcessor"));
    print_ = reinterpret_cast<PrintDocumentOnPrintProcessorFn>(DynamicLibrarySymbol(library_, "PrintDocumentOnPrintProcessor"));
    close_ = reinterpret_cast<ClosePrintProcessorFn>(DynamicLibrarySymbol(library_, "ClosePrintProcessor"));
    control_ = reinterpret_cast<ControlPrintProcessorFn>(DynamicLibrarySymbol(library_, "ControlPrintProcessor"));
    ASSERT_TRUE(enum_ && open_ && print_ && close_ && control_);
  }
  void TearDown() override {
    if (library_) DynamicLibraryClose(library_);
    PrintProcessorTest::TearDown();
  }

  void* library_ = nullptr;
  EnumPrintProcessorDatatypesWFn enum_ = nullptr;
  OpenPrintProcessorFn open_ = nullptr;
  PrintDocumentOnPrintProcessorFn print_ = nullptr;
  ClosePrintProcessorFn close_ = nullptr;
  ControlPrintProcessorFn control_ = nullptr;
};

TEST_F(ProcessorExports, ListTheOneDatatypeRaw) {
  DWORD needed = 0, count = 9;
  BYTE small[4];
  EXPECT_FALSE(enum_(nullptr, nullptr, 1, small, sizeof small, &needed, &count));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(needed, sizeof(DATATYPES_INFO_1W) + sizeof(u"RAW"));
  std::vector<BYTE> buffer(needed);
  ASSERT_TRUE(enum_(nullptr, nullptr, 1, buffer.data(), needed, &needed, &count));
  EXPECT_EQ(count, 1u);
  const auto* entry = reinterpret_cast<const DATATYPES_INFO_1W*>(buffer.data());
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(entry->pName)), u"RAW");
}

TEST_F(ProcessorExports, RefuseWhatIsNoOpenProcessor) {
  std::u16string printer = u"InternalFPR";
  SetLastError(0);
  EXPECT_EQ(open_(reinterpret_cast<LPWSTR>(printer.data()), nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // A record's look-alike is not one the processor opened.
  uint32_t fake[32] = {0x5051};
  const std::vector<std::function<BOOL()>> calls = {[&] { return close_(fake); },
                                                    [&] { return control_(fake, JOB_CONTROL_PAUSE); },
                                                    [&] { return print_(fake, nullptr); }};
  for (const auto& call : calls) {
    SetLastError(0);
    EXPECT_FALSE(call());
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  }
  std::u16string datatype = u"RAW";
  std::u16string document = u"doc";
  PRINTPROCESSOROPENDATA data{nullptr, reinterpret_cast<LPWSTR>(datatype.data()), nullptr,
                              reinterpret_cast<LPWSTR>(document.data()), 1, nullptr, nullptr};
  HANDLE opened = open_(reinterpret_cast<LPWSTR>(printer.data()), &data);
  ASSERT_NE(opened, nullptr);
  EXPECT_FALSE(control_(opened, 9)) << "no such command";
  EXPECT_TRUE(control_(opened, JOB_CONTROL_PAUSE));
  EXPECT_TRUE(control_(opened, JOB_CONTROL_RESUME));
  EXPECT_TRUE(close_(opened));
  EXPECT_FALSE(close_(opened)) << "closed already";
}

// A cancel while the page waits for its reader: the block says aborted and
// the job ends.
TEST_F(PrintProcessorTest, ACancelledJobAbortsTheMailbox) {
  HANDLE mutex = CreatePrinterMutex();
  HANDLE event = CreatePrinterEvent();
  ASSERT_EQ(WaitForSingleObject(mutex, INFINITE), WAIT_OBJECT_0);
  const std::string stream = TwoPageStream();
  const DWORD id = SpoolerQueueJobAs("InternalFPR", CurrentUserName().c_str(), "cancelled", stream.data(),
                                     static_cast<DWORD>(stream.size()));
  ASSERT_NE(id, 0u);
  ASSERT_EQ(WaitForSingleObject(event, 60000), WAIT_OBJECT_0);
  MailBoxHandle box{};
  ASSERT_TRUE(OpenMailBox(&box, false, false));
  EXPECT_TRUE(SpoolerJobControl(id, JOB_CONTROL_CANCEL));
  EXPECT_EQ(SpoolerJobWait(id).end, JobEnd::kCancelled);
  EXPECT_EQ(MailBoxGetState(box.box), MAILBOX_ABORTED);
  CloseMailBox(&box);
  ReleaseMutex(mutex);
  CloseHandle(event);
  CloseHandle(mutex);
}

}  // namespace
