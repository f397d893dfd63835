// The printer mailbox: its block, its time-out and the names of its
// kernel objects.
#include "print/mailbox/mailbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/platform/base/forked.h"

namespace {

// Exercises the shared memory block, event and mutexes through which a page passes from a writer
// to a reader. Tests that create named objects use a runtime folder of their own, so that names
// left by another test are not found. Where the result depends on the process, as with the
// time-out that is read once or the owner of a mutex, the check runs in a forked child whose exit
// code says which step failed.
class MailBoxTest : public RuntimeFolder {};

// A tick is a tenth of a second: "5" gives 50. Unset or unreadable values give 300, and negative
// ones 0. The huge value is held at 21474830 ticks, which is 2147483 seconds, the most whole
// seconds whose milliseconds still fit an int32_t.
struct TimeoutCase {
  const char* name;
  const char* value;  // null: unset
  int32_t ticks;
};

void PrintTo(const TimeoutCase& c, std::ostream* os) { *os << c.name; }

class PrinterTimeout : public testing::TestWithParam<TimeoutCase> {};

// Each case in a process of its own: the value is read once per process,
// and a later change of the variable is not seen.
TEST_P(PrinterTimeout, IsReadOncePerProcess) {
  const TimeoutCase c = GetParam();
  // The child returns 1 when the first read is wrong and 2 when the second is, and 0 when both
  // hold.
  const int result = Reaped(Forked([&] {
    ScopedEnv set("ZTMAPI_PRINTER_TIMEOUT", c.value);
    if (GetPrinterTimeout() != c.ticks) return 1;
    ScopedEnv changed("ZTMAPI_PRINTER_TIMEOUT", "7");
    return GetPrinterTimeout() == c.ticks ? 0 : 2;
  }));
  EXPECT_EQ(result, 0) << (result == 1 ? "first read" : "read again");
}

INSTANTIATE_TEST_SUITE_P(Values, PrinterTimeout,
                         testing::Values(TimeoutCase{"Unset", nullptr, 300}, TimeoutCase{"NotANumber", "x", 300},
                                         TimeoutCase{"FiveSeconds", "5", 50}, TimeoutCase{"Negative", "-3", 0},
                                         TimeoutCase{"Huge", "99999999999", 21474830}),
                         [](const testing::TestParamInfo<TimeoutCase>& info) { return info.param.name; });

TEST_F(MailBoxTest, DocumentMutexNamesKeepTheFlagsAndReplaceSeparators) {
  // The two leading flag characters stay. The colon and each backslash turn into one @, so "C:\"
  // becomes "C@@".
  EXPECT_EQ(DocumentMutexName("00C:\\Temp\\A1"), "Global\\00C@@Temp@A1");
  HANDLE mutex = CreateDocumentMutex("00C:\\Temp\\A1");
  ASSERT_NE(mutex, nullptr);
  // OpenMutex finds existing objects but creates none, so a handle here proves that the name was
  // spelled the same way.
  HANDLE again = OpenMutex(SYNCHRONIZE, FALSE, "Global\\00C@@Temp@A1");
  EXPECT_NE(again, nullptr) << "the print shell opens the same name";
  CloseHandle(again);
  CloseHandle(mutex);
}

// A Linux path names one object inside the machine-wide folder, however
// many "/" and ".." it holds.
TEST_F(MailBoxTest, DocumentMutexOfALinuxPathStaysInsideTheRuntimeFolder) {
  const char* argument = "01/tmp/../../etc/passwd";
  HANDLE mutex = CreateDocumentMutex(argument);
  ASSERT_NE(mutex, nullptr) << GetLastError();
  int files = 0;
  // Walks the whole folder, so a file that the ".." parts had led elsewhere below the root would
  // be caught by its parent path.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(Root())) {
    if (!entry.is_regular_file()) continue;
    ++files;
    EXPECT_EQ(entry.path().parent_path(), std::filesystem::path(Root()) / "global") << entry.path();
  }
  EXPECT_GE(files, 1);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(Root()) / "etc"));
  // The name must also lead back to the same object, not just to a harmless file.
  HANDLE same = OpenMutex(SYNCHRONIZE, FALSE, DocumentMutexName(argument).c_str());
  EXPECT_NE(same, nullptr);
  CloseHandle(same);
  CloseHandle(mutex);
}

TEST_F(MailBoxTest, AWriterZeroesAStaleBlockAgain) {
  MailBoxHandle stale{};
  // This handle stays open throughout, so the block exists when the second writer opens it and
  // both can be compared.
  ASSERT_TRUE(OpenMailBox(&stale, true, false));
  MailBoxSetState(stale.box, MAILBOX_PAGE_READY);
  stale.box->length = 8 + 216;
  stale.box->payload[100] = 0xAA;
  // The last byte is marked as well, because zeroing just the 224 bytes that length covers would
  // leave it standing.
  stale.box->payload[kMailBoxPayloadBytes - 1] = 0x55;

  MailBoxHandle writer{};
  ASSERT_TRUE(OpenMailBox(&writer, true, false));
  EXPECT_EQ(MailBoxGetState(stale.box), MAILBOX_EMPTY) << "the same block, zeroed";
  EXPECT_EQ(stale.box->length, 0);
  EXPECT_EQ(stale.box->payload[100], 0);
  EXPECT_EQ(stale.box->payload[kMailBoxPayloadBytes - 1], 0);

  MailBoxHandle reader{};
  // Opening as a reader must not zero the block, or a page that is ready would be lost.
  ASSERT_TRUE(OpenMailBox(&reader, false, false));
  writer.box->payload[7] = 9;
  EXPECT_EQ(reader.box->payload[7], 9) << "the reader sees the writer's bytes";
  for (MailBoxHandle* h : {&reader, &writer, &stale}) {
    CloseMailBox(h);
    EXPECT_EQ(h->box, nullptr);
    EXPECT_EQ(h->mapping, nullptr);
  }
}

TEST_F(MailBoxTest, AReaderFindsNoBlockWithoutAWriter) {
  MailBoxHandle reader{};
  // A reader does not create the block, so its failure means that no writer has opened one yet.
  EXPECT_FALSE(OpenMailBox(&reader, false, false));
  EXPECT_EQ(reader.box, nullptr);
}

TEST_F(MailBoxTest, APrivateBlockIsTheCallersOwn) {
  MailBoxHandle shared{};
  ASSERT_TRUE(OpenMailBox(&shared, true, false));
  MailBoxSetState(shared.box, MAILBOX_PAGE_READY);
  MailBoxHandle own{};
  // Opening for writing normally zeroes the shared block; the private flag must keep that from
  // touching the page that is ready there.
  ASSERT_TRUE(OpenMailBox(&own, true, true));
  EXPECT_TRUE(own.is_private);
  EXPECT_EQ(MailBoxGetState(shared.box), MAILBOX_PAGE_READY) << "a private block clears nobody's page";
  EXPECT_EQ(MailBoxGetState(own.box), MAILBOX_EMPTY);
  own.box->payload[kMailBoxPayloadBytes - 1] = 1;  // all of it is there
  CloseMailBox(&own);
  CloseMailBox(&shared);
}

TEST_F(MailBoxTest, ThePrinterEventResetsItselfAndStartsUnsignalled) {
  HANDLE event = CreatePrinterEvent();
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  HANDLE writer = OpenEvent(EVENT_ALL_ACCESS, FALSE, kPrinterEventName);
  ASSERT_NE(writer, nullptr);
  SetEvent(writer);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  // The first successful wait has used up the signal. With a manual-reset event this second wait
  // would succeed too.
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  CloseHandle(writer);
  CloseHandle(event);
}

TEST_F(MailBoxTest, ThePrinterMutexIsCreatedNotOwned) {
  HANDLE mutex = CreatePrinterMutex();
  ASSERT_NE(mutex, nullptr);
  // The probe needs another process because a mutex is recursive: the thread that owns it could
  // take it again, and the test would not notice.
  const int probe = Reaped(Forked([] {
    HANDLE opened = OpenMutex(MUTEX_ALL_ACCESS, FALSE, kPrinterMutexName);
    if (!opened) return 1;
    return WaitForSingleObject(opened, 0) == WAIT_OBJECT_0 ? 0 : 2;
  }));
  EXPECT_EQ(probe, 0) << "another process may take it at once";
  CloseHandle(mutex);
}

}  // namespace
