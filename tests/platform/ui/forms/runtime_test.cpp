// The runtime helpers against the forms runtime's rules.
#include "platform/ui/forms/runtime.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/base/clock.h"
#include "platform/com/ansi.h"
#include "platform/com/error_info.h"
#include "platform/ui/forms/com_error.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/forms/file_output.h"
#include "tests/platform/base/scratch_folder.h"
#include "tests/platform/ui/forms/sample_forms.h"

namespace zt::ui {
namespace {

// Checks the runtime's conversions, formatting, dates, strings, error object and file output,
// largely through tables of inputs and expected results. Several helpers read state shared by the
// whole program: the locale, the clock and the error object. This guard sets a German locale for
// its scope and puts the default one back when it ends, so later tests do not inherit it. The date
// test fixes the clock and releases it in the same way, by hand.
class GermanLocale {
 public:
  GermanLocale() {
    Locale german;
    german.decimal = ',';
    german.thousands = '.';
    german.short_date = "dd.MM.yyyy";
    german.long_time = "HH:mm:ss";
    SetLocale(german);
  }
  ~GermanLocale() { SetLocale(Locale()); }
};

TEST(RuntimeTest, ValReadsTheLeadingNumber) {
  struct Case {
    const char* text;
    double value;
  };
  // Blanks inside the number are skipped, so "  1 2 3" gives 123, while a comma ends it in any
  // case. &HFFFF is read as a signed 16-bit value, hence -1, and an exponent without digits is
  // dropped.
  const Case cases[] = {
      {"12abc", 12}, {"  1 2 3", 123}, {"-3.5e2x", -350}, {"1,5", 1}, {"&HFF", 255}, {"&HFFFF", -1},
      {"&O17", 15},  {"abc", 0},       {"", 0},           {".5", 0.5}, {"1e", 1},   {"+7", 7},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Val(c.text), c.value) << c.text;
}

TEST(RuntimeTest, IsNumericFollowsTheLocale) {
  struct Case {
    const char* text;
    bool numeric;
  };
  const Case english[] = {{" 1e3 ", true}, {"1,234.5", true}, {"-.5", true}, {"&H1F", true}, {"", false},
                          {"12abc", false}, {"1.2.3", false}, {" ", false}, {"1e", false}, {"- 3", true}};
  for (const Case& c : english) EXPECT_EQ(IsNumeric(c.text), c.numeric) << c.text;
  // From here to the end of the test the comma is the decimal sign and the point groups thousands,
  // so the English table has to run before this.
  GermanLocale german;
  EXPECT_TRUE(IsNumeric("1,23456"));
  EXPECT_DOUBLE_EQ(CDbl("1,23456"), 1.23456);
  EXPECT_DOUBLE_EQ(CDbl("1.234,5"), 1234.5);
  EXPECT_EQ(ErrorOf([] { CDbl("1.5x"); }), vbErrTypeMismatch);
}

TEST(RuntimeTest, IntegerConversionsRoundHalfToEvenAndOverflowWithError6) {
  struct Case {
    double value;
    long cint;  // 0 with error 6 when cint_error
    bool cint_error;
  };
  // Rounding comes before the range check. 32767.5 rounds to 32768 and overflows, while -32768.5
  // rounds to the even -32768 and still fits. -32768.6 becomes -32769 and fails.
  const Case cases[] = {{0.5, 0, false},       {1.5, 2, false},      {2.5, 2, false},   {-0.5, 0, false},
                        {-1.5, -2, false},     {-2.5, -2, false},    {2.6, 3, false},   {32767.4, 32767, false},
                        {32767.5, 0, true},    {-32768.5, -32768, false}, {-32768.6, 0, true}};
  for (const Case& c : cases) {
    if (c.cint_error) {
      EXPECT_EQ(ErrorOf([&] { CInt(c.value); }), vbErrOverflow) << c.value;
    } else {
      EXPECT_EQ(CInt(c.value), c.cint) << c.value;
    }
  }
  EXPECT_EQ(CLng(2147483647.4), 2147483647);
  EXPECT_EQ(ErrorOf([] { CLng(2147483647.5); }), vbErrOverflow);
  EXPECT_EQ(CLng("  -7 "), -7);
  EXPECT_EQ(ErrorOf([] { CSng(1e300); }), vbErrOverflow);
  EXPECT_FLOAT_EQ(CSng("1.23456789"), 1.2345679f);
  EXPECT_EQ(ErrorOf([] { CInt("abc"); }), vbErrTypeMismatch);
}

TEST(RuntimeTest, HexWritesNegativesAsTwosComplement) {
  EXPECT_EQ(Hex(5), "5");
  EXPECT_EQ(Hex(26), "1A");
  EXPECT_EQ(Hex(0x8100), "8100");
  EXPECT_EQ(Hex(-1), "FFFFFFFF");
  // 10061 is 274D in hex, so the sum is 8100274D. As a signed 32-bit value it is negative, and its
  // digits must come out unchanged.
  EXPECT_EQ(Hex(static_cast<std::int32_t>(0x81000000u + 10061)), "8100274D");
  EXPECT_EQ(Hex(0), "0");
}

TEST(RuntimeTest, StrAndBoolTextKeepABlankForThePlusSign) {
  EXPECT_EQ(BoolText(true), "-1");
  EXPECT_EQ(BoolText(false), " 0");
  EXPECT_EQ(Str(2.5), " 2.5");
  EXPECT_EQ(Str(-3), "-3");
  EXPECT_EQ(CStr(true), "True");
  GermanLocale german;
  EXPECT_EQ(CStr(2.5), "2,5");
  EXPECT_EQ(Str(2.5), " 2.5") << "Str ignores the locale";
}

TEST(RuntimeTest, FormatPatterns) {
  struct Case {
    double value;
    const char* pattern;
    const char* text;
  };
  // Halves round away from zero here, unlike in CInt: 0.125 gives 0.13 and -2.5 gives -3. A value
  // that rounds to zero loses its minus sign, and "0.#" keeps the point even with no digit after
  // it.
  const Case cases[] = {
      {1.23456, "#0.0000", "1.2346"}, {0, "#0.0000", "0.0000"},   {0.125, "0.00", "0.13"},
      {-2.5, "0", "-3"},              {1234567, "#,##0", "1,234,567"}, {5, "00", "05"},
      {0.5, "#.##", ".5"},            {-0.001, "0.00", "0.00"},     {1234.5, "Standard", "1,234.50"},
      {3, "0.#", "3."},
  };
  for (const Case& c : cases) EXPECT_EQ(Format(c.value, c.pattern), c.text) << c.pattern << " of " << c.value;
  GermanLocale german;
  EXPECT_EQ(Format(1.23456, "#0.0000"), "1,2346");
  // The account factor's road: single precision, four decimals, back to double.
  EXPECT_DOUBLE_EQ(CDbl(Format(CSng("1,23456"), "#0.0000")), 1.2346);
}

TEST(RuntimeTest, DatesFormatFromThePlatformClockUnderTheLocale) {
  LocalTime at;
  at.year = 2026;
  at.month = 3;
  at.day = 7;
  at.hour = 8;
  at.minute = 5;
  at.second = 9;
  // Fixes the clock so that Now, Today and TimeOfDay give known values. ClockRelease at the end
  // lets it run again.
  ASSERT_TRUE(ClockFixLocal(at));
  EXPECT_EQ(FormatDate(Now()), "3/7/2026 8:05:09 AM");
  EXPECT_EQ(FormatDate(Today()), "3/7/2026") << "midnight shows the date alone";
  EXPECT_EQ(FormatDate(TimeOfDay()), "8:05:09 AM") << "day 0 shows the time alone";
  EXPECT_EQ(FormatDate(Now(), "hh:mm"), "08:05");
  // "mm" is the month here but the minutes in the "hh:mm" above, where it follows the hour. "nn"
  // means minutes in both patterns that use it.
  EXPECT_EQ(FormatDate(Now(), "yyyy-mm-dd hh:nn:ss"), "2026-03-07 08:05:09");
  EXPECT_EQ(FormatDate(Now(), "dddd, mmmm d"), "Saturday, March 7");
  {
    GermanLocale german;
    EXPECT_EQ(FormatDate(Now()), "07.03.2026 08:05:09");
  }
  EXPECT_DOUBLE_EQ(DateSerial(1899, 12, 30), 0);
  EXPECT_DOUBLE_EQ(DateSerial(1899, 12, 29), -1);
  // The whole part, -1, picks the day before 1899-12-30. The fraction counts by its size, so .25
  // is 6 hours into that day.
  EXPECT_EQ(FormatDate(-1.25, "yyyy-mm-dd hh:nn"), "1899-12-29 06:00") << "before day 0 the time still counts forward";
  EXPECT_EQ(ErrorOf([] { TimeSerial(24, 0, 0); }), vbErrInvalidProcedureCall);
  ClockRelease();
}

TEST(RuntimeTest, StringHelpersCountCharactersFromOne) {
  EXPECT_EQ(Trim("  a b  "), "a b");
  // The text is UTF-8, where ü takes two bytes, so counting bytes would cut the letter in half.
  EXPECT_EQ(Left("Zürich", 2), "Zü");
  EXPECT_EQ(Right("abc", 5), "abc");
  EXPECT_EQ(Mid("abcdef", 2, 3), "bcd");
  EXPECT_EQ(Mid("abc", 5), "");
  EXPECT_EQ(InStr("Server (host)", "("), 8);
  // The last argument, 1, makes the search ignore case. Without it, as in the next line, "b" is
  // not found in "ABC".
  EXPECT_EQ(InStr(1, "ABC", "b", 1), 2);
  EXPECT_EQ(InStr(1, "ABC", "b"), 0);
  EXPECT_EQ(InStr(3, "abc", ""), 3);
  EXPECT_EQ(UCase("straße"), "STRASSE");
  EXPECT_EQ(LCase("ÄB"), "äb");
  EXPECT_EQ(Len("äöü"), 3);
  EXPECT_EQ(ErrorOf([] { Mid("abc", 0); }), vbErrInvalidProcedureCall);
  EXPECT_EQ(ErrorOf([] { Left("abc", -1); }), vbErrInvalidProcedureCall);
}

TEST(RuntimeTest, ErrRaiseFillsTheObjectAndTrapsCatchIt) {
  Err().Clear();
  EXPECT_FALSE(Trap([] { Err().Raise(9); }));
  EXPECT_EQ(Err().Number, 9);
  EXPECT_EQ(Err().Description, "Subscript out of range");
  EXPECT_FALSE(Trap([] { Err().Raise(static_cast<long>(0x81002745), "ZentraAX.Administrator", "RPC failed"); }));
  EXPECT_EQ(Err().Number, static_cast<long>(0x81002745));
  EXPECT_EQ(Err().Source, "ZentraAX.Administrator");
  // A body that raises nothing makes Trap return true and also resets the number left by the
  // earlier error.
  EXPECT_TRUE(Trap([] {}));
  EXPECT_EQ(Err().Number, 0);
  std::vector<int> ran;
  // The second step's error does not stop the third, and its number is still in Err afterwards.
  ResumeNext({[&] { ran.push_back(1); }, [&] { Err().Raise(5); }, [&] { ran.push_back(3); }});
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
  EXPECT_EQ(Err().Number, 5);
  EXPECT_EQ(ErrorDescription(35601), "Element not found");
}

TEST(RuntimeTest, FailedComCallRaisesItsHresultWithTheErrorInformation) {
  ICreateErrorInfo* create = nullptr;
  ASSERT_EQ(CreateErrorInfo(&create), S_OK);
  BSTR description = zt::com::AnsiToBstr("Server not reachable");
  BSTR source = zt::com::AnsiToBstr("ZentraAX.Servers");
  create->SetDescription(description);
  create->SetSource(source);
  SysFreeString(description);
  SysFreeString(source);
  IErrorInfo* info = nullptr;
  ASSERT_EQ(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)), S_OK);
  // SetErrorInfo takes its own reference, so both local pointers can be released before the error
  // is read.
  SetErrorInfo(0, info);
  info->Release();
  create->Release();
  const HRESULT rpc_failure = static_cast<HRESULT>(0x8100274Du);
  EXPECT_FALSE(Trap([&] { CheckHresult(rpc_failure); }));
  EXPECT_EQ(Err().Number, static_cast<long>(rpc_failure));
  EXPECT_EQ(Err().Description, "Server not reachable");
  EXPECT_EQ(Err().Source, "ZentraAX.Servers");
  // The first check used up the error information, so this failure has only the general text.
  EXPECT_FALSE(Trap([] { CheckHresult(E_FAIL); }));
  EXPECT_EQ(Err().Description, "Automation error");
  // S_FALSE is a success code, so nothing is raised.
  EXPECT_TRUE(Trap([] { CheckHresult(S_FALSE); }));
}

TEST(RuntimeTest, SequentialOutputWritesTheCodePageWithCrLf) {
  ScratchDir folder("zt_ui_output");
  const std::string path = folder.PathOf("export.txt");
  const int number = FreeFile();
  EXPECT_EQ(number, 1);
  OpenForOutput(number, path);
  // A number counts as taken once a file is open on it: 1 is in use, so 2 is the next free one.
  EXPECT_EQ(FreeFile(), 2);
  EXPECT_EQ(ErrorOf([&] { OpenForOutput(number, path); }), vbErrFileAlreadyOpen);
  PrintLine(number, "MAPICOVER=Grüße €");
  PrintLine(number, "");
  Close(number);
  // Closing a number that is no longer open does nothing and raises no error.
  Close(number);
  EXPECT_EQ(ErrorOf([&] { PrintLine(number, "x"); }), vbErrBadFileNameOrNumber);
  // The literal is split after \xDF because the hex escape would otherwise take in the following
  // "e" as another digit.
  EXPECT_EQ(ReadFileBytes(path), "MAPICOVER=Gr\xFC\xDF" "e \x80\r\n\r\n");
  EXPECT_EQ(ErrorOf([&] { OpenForOutput(FreeFile(), folder.PathOf("missing/x.txt")); }), 76);
  // The failed open did not keep its number, so 1 is free again.
  EXPECT_EQ(FreeFile(), 1);
}

}  // namespace
}  // namespace zt::ui
