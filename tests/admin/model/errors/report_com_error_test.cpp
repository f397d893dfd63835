/*
 * ReportComError formats a message, sends it to the debugger with a newline and leaves it as the
 * calling thread's COM error object. The fixture captures the debugger text, while Take collects
 * the error object the way a client would. RpcFailureHresult is checked apart from this, as it
 * only turns errno into an HRESULT.
 */
#include "admin/model/errors/report_com_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/base/debug_output.h"
#include "platform/com/ansi.h"
#include "platform/com/com_ptr.h"
#include "platform/com/error_info.h"

namespace {

using zt::admin::ReportComError;

constexpr IID kSomeIid = {0x08A88463, 0xE4B4, 0x11D1, {0x92, 0x75, 0x00, 0x60, 0x97, 0x86, 0x48, 0x7D}};

struct TakenError {
  std::string description;
  std::u16string source;
  GUID guid = GUID_NULL;
  bool present = false;
};

// GetErrorInfo hands the error object over and clears it from the thread, so a second Take without
// a new report finds present false.
TakenError Take() {
  TakenError t;
  zt::com::ComPtr<IErrorInfo> info;
  if (GetErrorInfo(0, info.Put()) != S_OK) return t;
  t.present = true;
  BSTR b = nullptr;
  info->GetDescription(&b);
  t.description = zt::com::BstrToAnsi(b);
  SysFreeString(b);
  info->GetSource(&b);
  t.source = b ? std::u16string(b) : u"";
  SysFreeString(b);
  info->GetGUID(&t.guid);
  return t;
}

class ReportComErrorTest : public ::testing::Test {
 protected:
  void SetUp() override { DebugOutputStartCapture(); }
  void TearDown() override { DebugOutputStopCapture(); }
};

TEST_F(ReportComErrorTest, SetsTheThreadsErrorAndTellsTheDebugger) {
  ReportComError(u"Administrator", kSomeIid, E_ACCESSDENIED, "You are not logged on");
  EXPECT_EQ(DebugOutputTakeCaptured(), "You are not logged on\n");
  TakenError e = Take();
  ASSERT_TRUE(e.present);
  EXPECT_EQ(e.description, "You are not logged on");
  EXPECT_EQ(e.source, u"Administrator");
  EXPECT_TRUE(IsEqualGUID(e.guid, kSomeIid));
}

TEST_F(ReportComErrorTest, FormatsTheMessageWithItsArguments) {
  ReportComError(u"Group", kSomeIid, E_ACCESSDENIED, "Object of class %S must be connected.", u"Group");
  EXPECT_EQ(Take().description, "Object of class Group must be connected.");
  ReportComError(nullptr, GUID_NULL, E_OUTOFMEMORY, "alloc of object of class %s failed", "Groups");
  TakenError e = Take();
  EXPECT_EQ(e.description, "alloc of object of class Groups failed");
  EXPECT_EQ(e.source, u"") << "allocation messages have no source";
  EXPECT_TRUE(IsEqualGUID(e.guid, GUID_NULL));
}

TEST_F(ReportComErrorTest, CarriesCodePageTextIntoTheWideDescription) {
  // The literals are split because a hex escape runs on over every hex digit: the e after \xDF and
  // the b after \xFC would otherwise join the escape.
  ReportComError(u"Server", kSomeIid, E_FAIL, "Gr\xF6\xDF" "e %s", "\xFC" "berschritten");
  zt::com::ComPtr<IErrorInfo> info;
  ASSERT_EQ(GetErrorInfo(0, info.Put()), S_OK);
  BSTR b = nullptr;
  info->GetDescription(&b);
  EXPECT_EQ(std::u16string(b), u"Gr\u00f6\u00dfe \u00fcberschritten");
  SysFreeString(b);
}

TEST_F(ReportComErrorTest, LongMessagesReachTheClientCut) {
  std::string longText(9000, 'y');
  ReportComError(u"Users", kSomeIid, E_FAIL, "%s", longText.c_str());
  EXPECT_EQ(Take().description.size(), 8191u);
}

TEST_F(ReportComErrorTest, KeepsTheLastErrorOfTheThread) {
  // RpcFailureHresult reads errno, so a report that changed it would also change a code worked out
  // afterwards.
  errno = ECONNREFUSED;
  ReportComError(u"Users", kSomeIid, E_FAIL, "text");
  EXPECT_EQ(errno, ECONNREFUSED);
}

TEST(RpcFailure, IsTheSocketErrorWithTheCommunicationBits) {
  struct Case {
    int error;
    // Socket errors are given their Winsock numbers, for example ECONNREFUSED is 10061 or 0x274D,
    // and 0x81000000 is put on top. ENOENT keeps its plain 2. The top bit makes even errno 0 a
    // failure.
    ULONG hr;
  } cases[] = {
      {ECONNREFUSED, 0x8100274Du}, {ETIMEDOUT, 0x8100274Cu}, {EHOSTUNREACH, 0x81002751u},
      {0, 0x81000000u},            {ENOENT, 0x81000002u},
  };
  for (const Case& c : cases) {
    errno = c.error;
    HRESULT hr = zt::admin::RpcFailureHresult();
    EXPECT_EQ(static_cast<ULONG>(hr), c.hr) << c.error;
    EXPECT_TRUE(FAILED(hr));
  }
}

}  // namespace
