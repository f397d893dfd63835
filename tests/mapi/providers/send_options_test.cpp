// The send options of a recipient: their registration with MAPI, the
// callback the harness reaches by name and ordinal, COptionProp's texts and
// the server's conversions, and the details page a person fills in.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <mutex>

#include "mapi/providers/provider_errors.h"
#include "platform/mapi/session.h"
#include "tests/mapi/providers/transport_fixture.h"

namespace zttest {
namespace {

using zt::ui::HWND;
using zt::ui::testing::ClickWindow;
using zt::ui::testing::TypeInto;

// Every session asks the server for its interface version first.
constexpr uint32_t kVersionQuestion = 75, kLogin = 11, kTimeText = 1003, kTextTime = 57;
// Serves both as the sheet's title and as the name under which the tests wait for the dialog, so
// the two cannot drift apart.
constexpr const char* kOptionsTitle = "Sendeoptionen";

// 2023-11-14 22:13:20 UTC, "14.11.23 22:13:20" on the server.
constexpr LONG kStoredTime = 1700000000;

// The month is given as 1 to 12. tm counts months from 0 and years from 1900, and timegm reads the
// parts as UTC, so the result does not depend on the time zone of the machine running the tests.
LONG UtcTime(int year, int month, int day, int hour, int minute) {
  tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  return static_cast<LONG>(timegm(&parts));
}

// The server's time texts travel as 21 characters, each in a unit of four bytes.
constexpr size_t kTimeTextChars = 21;
std::vector<uint8_t> TimeTextUnits(const std::string& text) {
  std::vector<uint8_t> units(kTimeTextChars * 4, 0);
  // The character sits in the last byte of its unit, big-endian as XDR sends numbers: '1' becomes
  // 00 00 00 31. The rest stays zero and ends the text; anything past 21 characters is dropped.
  for (size_t i = 0; i < text.size() && i < kTimeTextChars; ++i) units[i * 4 + 3] = static_cast<uint8_t>(text[i]);
  return units;
}
// The reverse of TimeTextUnits: it takes the last byte of each unit and stops at the first zero
// one, or at the end if there is none.
std::string TimeTextOf(const std::vector<uint8_t>& units) {
  std::string text;
  for (size_t i = 3; i < units.size() && units[i] != 0; i += 4) text += static_cast<char>(units[i]);
  return text;
}

// What a_str2zeit_1 was asked, answering the time given.
class TextTimeAnswers {
 public:
  // The fault replaces the server's answer with this function, which captures the object itself.
  // The object must therefore outlive any call made while the fault is set.
  TextTimeAnswers(TestServer& server, int32_t answer) {
    server.SetFault("alpha", kTextTime, Fault::Generated([this, answer](const std::vector<uint8_t>& argument) {
      // The lock covers asked_ against a test that reads it through Asked() while a call is being
      // answered.
      std::lock_guard<std::mutex> hold(mutex_);
      asked_ = TimeTextOf(argument);
      // Made unsigned before shifting, then sent high byte first: 1234 goes out as 00 00 04 D2 and
      // -1 as four bytes of FF.
      const auto a = static_cast<uint32_t>(answer);
      return std::vector<uint8_t>{static_cast<uint8_t>(a >> 24), static_cast<uint8_t>(a >> 16),
                                  static_cast<uint8_t>(a >> 8), static_cast<uint8_t>(a)};
    }));
  }
  std::string Asked() {
    std::lock_guard<std::mutex> hold(mutex_);
    return asked_;
  }

 private:
  std::mutex mutex_;
  // Holds the latest question only; each call overwrites it.
  std::string asked_;
};

// Reaches the options in two ways. Tests of the registration log on with GoodLogon(), take the
// array from Register() and call the library's callback themselves; the others run
// StartGoodSession() and then Open(), which goes through MAPI as a mail client does. ShowPage()
// puts the details page over options already opened. The caller releases both the options and the
// recipient.
class SendOptionsTest : public TransportTest {
 protected:
  // The registration the logon made, with the library's callback.
  LPOPTIONDATA Register(ULONG* count) {
    // Starts at a value other than zero, so that the check below shows RegisterOptions wrote it.
    ULONG flags = 9;
    LPOPTIONDATA options = nullptr;
    EXPECT_EQ(logon_->RegisterOptions(&flags, count, &options), S_OK);
    EXPECT_EQ(flags, 0u);
    // The array belongs to the provider and is refilled by later registrations, so tests do not
    // free it, and values needed from an earlier one must be read in time.
    return options;
  }
  OPTIONCALLBACK* Callback(ULONG ordinal) {
    return reinterpret_cast<OPTIONCALLBACK*>(library_.SymbolByOrdinal(ordinal));
  }
  // The recipient's options as the harness opens them for a fax recipient.
  LPMAPIPROP Open(LPMAPIPROP recipient, HRESULT expected = S_OK) {
    LPMAPIPROP wrapped = nullptr;
    // Needs the session that StartGoodSession() opens; the address type "FAX" selects which
    // registration is used.
    EXPECT_EQ(zt::mapi::OpenRecipientOptions(session_, "FAX", recipient, &wrapped), expected);
    return wrapped;
  }
  void StartGoodSession() {
    MakeGoodService();
    ASSERT_EQ(StartSession(), S_OK);
  }
  // The page shown over the options as the mail client shows it.
  HRESULT ShowPage(LPMAPIPROP options, std::function<void(HWND)> person) {
    LPUNKNOWN unknown = nullptr;
    EXPECT_EQ(options->OpenProperty(PR_DETAILS_TABLE, &IID_IMAPITable, 0, 0, &unknown), S_OK);
    // OpenProperty hands back the interface that was asked for, typed as IUnknown. The cast is
    // right only because IID_IMAPITable was requested above.
    auto* table = static_cast<LPMAPITABLE>(static_cast<IUnknown*>(unknown));
    // The person's steps must be in place before the sheet opens, since DoConfigPropsheet returns
    // only once the sheet has been closed.
    windows_.Boxes().ExpectDialog(kOptionsTitle, person);
    HRESULT hr = TransportSupport()->DoConfigPropsheet(0, 0, const_cast<LPSTR>(kOptionsTitle), table, options, 0);
    table->Release();
    return hr;
  }
};

TEST_F(SendOptionsTest, EachAddressTypeIsRegisteredWithTheDefaultsAndABlockWithoutThePassword) {
  ASSERT_NE(GoodLogon(), nullptr);
  ULONG count = 0;
  LPOPTIONDATA options = Register(&count);
  // Fatal, because the loop uses count as the bound for the five names in types.
  ASSERT_EQ(count, 5u);
  const char* types[] = {"ZENTRA", "FAX", "TELEX", "VOICE", "SMS"};
  for (ULONG i = 0; i < count; ++i) {
    SCOPED_TRACE(types[i]);
    const OPTIONDATA& o = options[i];
    EXPECT_EQ(o.ulFlags, OPTION_TYPE_RECIPIENT);
    EXPECT_EQ(o.lpRecipGUID, nullptr);
    EXPECT_STREQ(o.lpszAdrType, types[i]);
    EXPECT_STREQ(o.lpszDLLName, "ztmapi.dll");
    EXPECT_EQ(Callback(o.ulOrdinal), library_.Symbol("OptionsCallback")) << "the ordinal names the callback";
    // The block is laid out as host in bytes 0 to 35, user in 36 to 46, password in 47 to 59 and a
    // four-byte number in 60 to 63, which makes 64. The offsets below depend on these widths.
    ASSERT_EQ(o.cbOptionsData, 64u);
    const std::string block(reinterpret_cast<const char*>(o.lpbOptionsData), o.cbOptionsData);
    EXPECT_EQ(block.substr(0, std::strlen(kHost) + 1), std::string(kHost) + '\0');
    EXPECT_EQ(block.substr(36, std::strlen(kUser) + 1), std::string(kUser) + '\0');
    EXPECT_EQ(block.substr(47, 13), std::string(13, '\0')) << "the password field stays zero";
    EXPECT_EQ(block.find(kPassword), std::string::npos);
    EXPECT_EQ(block.substr(60, 4), std::string(4, '\0')) << "tcp";
    ASSERT_EQ(o.cOptionsProps, 5u);
    const ULONG tags[] = {PR_ZT_SEND_MODE, PR_DISPLAY_NAME, PR_ZT_RETRY_COUNT, PR_ZT_SEND_TIME, PR_ZT_RESOLUTION};
    // The order matters as well as the set: the defaults below are read by position, with 9
    // retries at index 2.
    for (ULONG p = 0; p < 5; ++p) EXPECT_EQ(o.lpOptionsProps[p].ulPropTag, tags[p]) << p;
    EXPECT_EQ(o.lpOptionsProps[0].Value.l, 0);
    EXPECT_STREQ(o.lpOptionsProps[1].Value.lpszA, "");
    EXPECT_EQ(o.lpOptionsProps[2].Value.l, 9);
    EXPECT_EQ(o.lpOptionsProps[3].Value.l, 0);
    EXPECT_EQ(o.lpOptionsProps[4].Value.l, 0);
  }
}

TEST_F(SendOptionsTest, EachRegistrationRefillsTheOneTheProcessHandedOut) {
  server().WithHost(kHost, [](HostState& h) { h.AddUser("BERT", "geheim"); });
  ASSERT_NE(GoodLogon(), nullptr);
  ULONG count = 0;
  // Kept across the second logon, to see what becomes of an array that was already handed out.
  LPOPTIONDATA first = Register(&count);
  // A second logon of the profile, now of another user.
  LPPROFSECT section = Section();
  // Changing the profile before the second logon is what makes the two registrations differ.
  SPropValue bert[] = {TextProp(PR_ZT_USER, "BERT"), TextProp(PR_ZT_PASSWORD, "geheim")};
  ASSERT_EQ(section->SetProps(2, bert, nullptr), S_OK);
  section->Release();
  ULONG flags = kHeadlessLogon;
  IXPLogon* second = nullptr;
  ASSERT_EQ(provider_->TransportLogon(support_, 0, const_cast<LPSTR>("fax"), &flags, nullptr, &second), S_OK);
  ULONG again = 0, secondCount = 0;
  LPOPTIONDATA registered = nullptr;
  ASSERT_EQ(second->RegisterOptions(&again, &secondCount, &registered), S_OK);
  EXPECT_EQ(registered, first) << "one registration for the process";
  // Read through the old pointer at offset 36, where the block holds the user: the first holder
  // now sees BERT.
  EXPECT_STREQ(reinterpret_cast<const char*>(first[1].lpbOptionsData) + 36, "BERT");
  second->Release();
}

TEST_F(SendOptionsTest, TheHarnessReachesTheCallbackWhichOpensASessionOfItsOwn) {
  StartGoodSession();
  // Since every session begins with one version question, the rise of this count by one below
  // means that exactly one session was opened.
  const int sessions = Calls(kVersionQuestion);
  LPPROPDATA recipient = Recipient({LongProp(PR_ZT_RETRY_COUNT, 3)});
  LPMAPIPROP options = Open(recipient);
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(Calls(kVersionQuestion), sessions + 1);
  EXPECT_EQ(ValueOf(options, PR_DISPLAY_NAME), "Bau GmbH") << "a copy of the recipient";
  // The text property is not on the recipient; it is made from the count of 3 for the page's edit
  // field.
  EXPECT_EQ(ValueOf(options, PR_ZT_RETRY_COUNT_TEXT), "3");
  options->Release();
  recipient->Release();
}

TEST_F(SendOptionsTest, MessageOptionsAreRefusedAfterASessionWasOpened) {
  ASSERT_NE(GoodLogon(), nullptr);
  ULONG count = 0;
  LPOPTIONDATA options = Register(&count);
  const int sessions = Calls(kVersionQuestion);
  LPPROPDATA recipient = Recipient({});
  // Both outputs start as values that are not null and must come back cleared, so a caller does
  // not release something it never got.
  LPMAPIPROP wrapped = reinterpret_cast<LPMAPIPROP>(1);
  LPMAPIERROR error = reinterpret_cast<LPMAPIERROR>(1);
  // Called directly, because OpenRecipientOptions does not let the test choose the option type.
  // Index 1 is the FAX registration.
  EXPECT_EQ(Callback(options[1].ulOrdinal)(library_.Handle(), nullptr, OPTION_TYPE_MESSAGE, options[1].cbOptionsData,
                                           options[1].lpbOptionsData, support_, recipient, &wrapped, &error),
            MAPI_E_NOT_FOUND);
  EXPECT_EQ(wrapped, nullptr);
  EXPECT_EQ(error, nullptr);
  // The refusal comes only after the session was opened, so even a refused request costs one
  // version question.
  EXPECT_EQ(Calls(kVersionQuestion), sessions + 1);
  recipient->Release();
}

TEST_F(SendOptionsTest, WithTheLogonsLoginEndedTheCallbackLogsInWithTheProfilesPassword) {
  ASSERT_NE(GoodLogon(), nullptr);
  ULONG count = 0;
  LPOPTIONDATA options = Register(&count);
  // Ends the login on the server, so the callback has none to share. The option block carries no
  // password, which leaves the profile as the place to get it.
  ASSERT_EQ(logon_->TransportLogoff(0), S_OK);
  ASSERT_TRUE(server().ReadHost<bool>(kHost, [](HostState& h) { return h.logins.empty(); }));
  const int logins = Calls(kLogin);
  LPPROPDATA recipient = Recipient({});
  LPMAPIPROP wrapped = nullptr;
  ASSERT_EQ(Callback(options[1].ulOrdinal)(library_.Handle(), nullptr, OPTION_TYPE_RECIPIENT, options[1].cbOptionsData,
                                           options[1].lpbOptionsData, support_, recipient, &wrapped, nullptr),
            S_OK);
  EXPECT_EQ(Calls(kLogin), logins + 1);
  // The login lives as long as the options object: one now, none after the release below.
  EXPECT_EQ(server().ReadHost<size_t>(kHost, [](HostState& h) { return h.logins.size(); }), 1u);
  wrapped->Release();
  EXPECT_TRUE(server().ReadHost<bool>(kHost, [](HostState& h) { return h.logins.empty(); })) << "its session ended";
  recipient->Release();
}

TEST_F(SendOptionsTest, ABlockOfAnotherSizeIsRefusedWithoutASession) {
  ASSERT_NE(GoodLogon(), nullptr);
  ULONG count = 0;
  LPOPTIONDATA options = Register(&count);
  const int sessions = Calls(kVersionQuestion);
  LPPROPDATA recipient = Recipient({});
  // Nothing, one byte short and one byte over the 64 of a registered block. The size has to match
  // exactly, since the fields are found by fixed offsets.
  for (ULONG size : {0u, 63u, 65u}) {
    SCOPED_TRACE(size);
    LPMAPIPROP wrapped = nullptr;
    EXPECT_EQ(Callback(options[1].ulOrdinal)(library_.Handle(), nullptr, OPTION_TYPE_RECIPIENT, size,
                                             options[1].lpbOptionsData, support_, recipient, &wrapped, nullptr),
              MAPI_E_INVALID_PARAMETER);
    EXPECT_EQ(wrapped, nullptr);
  }
  // Unchanged over all three sizes: the size is checked before the server is contacted.
  EXPECT_EQ(Calls(kVersionQuestion), sessions);
  recipient->Release();
}

TEST_F(SendOptionsTest, TheSendTimeShowsAsTheServersDateAndTimeTexts) {
  StartGoodSession();
  struct Case {
    std::vector<SPropValue> values;
    const char* date;
    const char* time;
    const char* retries;
    int timeTexts;  // a_zeitstring_1 calls
  };
  // The server's text "14.11.23 22:13:20" is cut after eight characters, so the space stays at the
  // front of the time. A missing time and a time of 0 both give empty texts without asking the
  // server, and a missing retry count shows the default 9.
  const Case table[] = {
      {{}, "", "", "9", 0},
      {{LongProp(PR_ZT_SEND_TIME, 0), LongProp(PR_ZT_RETRY_COUNT, 4)}, "", "", "4", 0},
      {{LongProp(PR_ZT_SEND_TIME, kStoredTime)}, "14.11.23", " 22:13:20", "9", 1},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.date);
    const int asked = Calls(kTimeText);
    LPPROPDATA recipient = Recipient(c.values);
    LPMAPIPROP options = Open(recipient);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(ValueOf(options, PR_ZT_SEND_DATE_TEXT), c.date);
    EXPECT_EQ(ValueOf(options, PR_ZT_SEND_TIME_TEXT), c.time);
    EXPECT_EQ(ValueOf(options, PR_ZT_RETRY_COUNT_TEXT), c.retries);
    // Compared with the count taken before Open(), as earlier rows have already added to it.
    EXPECT_EQ(Calls(kTimeText), asked + c.timeTexts);
    options->Release();
    recipient->Release();
  }
}

TEST_F(SendOptionsTest, AShortTimeTextIsSplitWithinItself) {
  StartGoodSession();
  struct Case {
    const char* reply;  // the server's text
    const char* date;
    const char* time;
  };
  // The cut after eight characters must not reach past the end. "14.11" has five and goes wholly
  // to the date; "14.11.23 " has nine, so the time is the single space.
  const Case table[] = {{"14.11", "14.11", ""}, {"", "", ""}, {"14.11.23", "14.11.23", ""}, {"14.11.23 ", "14.11.23", " "}};
  for (const Case& c : table) {
    SCOPED_TRACE(c.reply);
    // Replaces the previous row's reply, and must be set before Open(), which is when the time is
    // turned into text.
    server().SetFault("alpha", kTimeText, Fault::RawReply(TimeTextUnits(c.reply)));
    LPPROPDATA recipient = Recipient({LongProp(PR_ZT_SEND_TIME, kStoredTime)});
    LPMAPIPROP options = Open(recipient);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(ValueOf(options, PR_ZT_SEND_DATE_TEXT), c.date);
    EXPECT_EQ(ValueOf(options, PR_ZT_SEND_TIME_TEXT), c.time);
    options->Release();
    recipient->Release();
  }
}

TEST_F(SendOptionsTest, SavingTurnsTheTextsIntoTheServersTimeValue) {
  StartGoodSession();
  struct Case {
    const char* date;
    const char* time;
    int32_t answer;   // the server's
    const char* asked;  // what it was asked, null: nothing
    HRESULT result;
    LONG stored;
  };
  // Date and time are joined with one space, and a missing half leaves the space standing:
  // "24.12.26 " or " 18:00:00". Two empty texts mean no send time, so 0 is stored unasked. A
  // server answer of -1 means the text could not be read; the old -2 then stays. The last row
  // makes 11 + 1 + 9 = 21 characters, one too many, and is refused without a call.
  const Case table[] = {
      {"", "", 0, nullptr, S_OK, 0},
      {"24.12.26", "", 1234, "24.12.26 ", S_OK, 1234},
      {"", "18:00:00", 99, " 18:00:00", S_OK, 99},
      {"24.12.26", "18:00:00", 777, "24.12.26 18:00:00", S_OK, 777},
      {"32.13.26", "", -1, "32.13.26 ", ZT_E_BAD_TIME, -2},
      // Longer than the server's field of 20 characters: no text it could read.
      {"24.12.20261", "18:00:00x", 5, nullptr, ZT_E_BAD_TIME, -2},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(testing::Message() << '"' << c.date << "\" \"" << c.time << '"');
    TextTimeAnswers answers(server(), c.answer);
    const int asked = Calls(kTextTime);
    // -2 is none of the values that saving can store here, so finding it afterwards shows that a
    // failed save left the property alone.
    LPPROPDATA recipient = Recipient({LongProp(PR_ZT_SEND_TIME, -2)});
    // The recipient has a send time, so opening asks for its text; an empty reply keeps the two
    // fields from being filled before the test sets them.
    server().SetFault("alpha", kTimeText, Fault::RawReply(TimeTextUnits("")));
    LPMAPIPROP options = Open(recipient);
    ASSERT_NE(options, nullptr);
    SPropValue texts[] = {TextProp(PR_ZT_SEND_DATE_TEXT, c.date), TextProp(PR_ZT_SEND_TIME_TEXT, c.time)};
    ASSERT_EQ(options->SetProps(2, texts, nullptr), S_OK);
    EXPECT_EQ(options->SaveChanges(0), c.result);
    EXPECT_EQ(Calls(kTextTime), asked + (c.asked ? 1 : 0));
    if (c.asked) {
      EXPECT_EQ(answers.Asked(), c.asked);
    }
    EXPECT_EQ(ValueOf(options, PR_ZT_SEND_TIME), std::to_string(c.stored));
    if (c.result == ZT_E_BAD_TIME) {
      LPMAPIERROR error = nullptr;
      // The failed save leaves its message on the object, and the page can fetch it with the same
      // result code.
      ASSERT_EQ(options->GetLastError(ZT_E_BAD_TIME, 0, &error), S_OK);
      ASSERT_NE(error, nullptr);
      // The library's own catalog is not installed here: the key is its text.
      EXPECT_STREQ(error->lpszError, "LabelBadTime");
      MAPIFreeBuffer(error);
    }
    options->Release();
    recipient->Release();
  }
}

TEST_F(SendOptionsTest, TheRetryTextBecomesTheCountAndAnEmptyOneKeepsTheRecipients) {
  StartGoodSession();
  struct Case {
    const char* text;
    const char* stored;
  };
  // Only a text with a usable number replaces the count. An empty or unreadable one is no error:
  // saving succeeds and the 3 stays.
  const Case table[] = {{"5", "5"}, {"", "3"}, {"x", "3"}};
  for (const Case& c : table) {
    SCOPED_TRACE(c.text);
    LPPROPDATA recipient = Recipient({LongProp(PR_ZT_RETRY_COUNT, 3)});
    LPMAPIPROP options = Open(recipient);
    ASSERT_NE(options, nullptr);
    SPropValue text = TextProp(PR_ZT_RETRY_COUNT_TEXT, c.text);
    ASSERT_EQ(options->SetProps(1, &text, nullptr), S_OK);
    EXPECT_EQ(options->SaveChanges(0), S_OK);
    EXPECT_EQ(ValueOf(options, PR_ZT_RETRY_COUNT), c.stored);
    options->Release();
    recipient->Release();
  }
}

TEST_F(SendOptionsTest, APersonSetsTheOptionsOnTheirPage) {
  StartGoodSession();
  LPPROPDATA recipient = Recipient({LongProp(PR_ZT_RETRY_COUNT, 3)});
  LPMAPIPROP options = Open(recipient);
  ASSERT_NE(options, nullptr);
  ASSERT_EQ(ShowPage(options,
                     [](HWND sheet) {
                       // The recipient has no send time, so the date starts empty, while the retry
                       // field starts with the recipient's own 3 and not with the default.
                       EXPECT_EQ(zt::ui::WindowText(SheetControl(sheet, 1020)), "");
                       EXPECT_EQ(zt::ui::WindowText(SheetControl(sheet, 1027)), "3");
                       ClickWindow(SheetControl(sheet, 1023));  // at night
                       TypeInto(SheetControl(sheet, 1020), "24.12.26");
                       TypeInto(SheetControl(sheet, 1021), "18:30:00");
                       // The one digit out, another in (only 1 to 9 are taken).
                       zt::ui::testing::PressKeyIn(SheetControl(sheet, 1027), zt::ui::VK_END, 0);
                       zt::ui::testing::PressKeyIn(SheetControl(sheet, 1027), zt::ui::VK_BACK, 0);
                       TypeInto(SheetControl(sheet, 1027), "07");
                       // The 0 of "07" is refused by the field and the 7 accepted, which can
                       // happen only because the old digit was removed first.
                       EXPECT_EQ(zt::ui::WindowText(SheetControl(sheet, 1027)), "7");
                       ClickWindow(SheetControl(sheet, 1032));  // fine
                       ClickWindow(zt::ui::GetDlgItem(sheet, IDOK));
                     }),
            S_OK);
  EXPECT_EQ(ValueOf(options, PR_ZT_SEND_MODE), "1");
  // No fault is set here, so the test server itself converts "24.12.26 18:30:00", read as day,
  // month, year and in UTC.
  EXPECT_EQ(ValueOf(options, PR_ZT_SEND_TIME), std::to_string(UtcTime(2026, 12, 24, 18, 30)));
  EXPECT_EQ(ValueOf(options, PR_ZT_RETRY_COUNT), "7");
  EXPECT_EQ(ValueOf(options, PR_ZT_RESOLUTION), "1");
  options->Release();
  recipient->Release();
}

TEST_F(SendOptionsTest, TheResolutionButtonsStoreZeroTwoOneFromLeftToRight) {
  StartGoodSession();
  struct Case {
    int button;
    const char* stored;
  };
  // The stored numbers do not follow the order of the buttons: the middle one stores 2 and the
  // right one 1. Saved recipients depend on these values.
  const Case table[] = {{1030, "0"}, {1031, "2"}, {1032, "1"}};
  for (const Case& c : table) {
    SCOPED_TRACE(c.button);
    // 5 belongs to none of the three buttons, so whatever is found afterwards was written by the
    // click.
    LPPROPDATA recipient = Recipient({LongProp(PR_ZT_RESOLUTION, 5)});
    LPMAPIPROP options = Open(recipient);
    ASSERT_NE(options, nullptr);
    ASSERT_EQ(ShowPage(options,
                       [&](HWND sheet) {
                         ClickWindow(SheetControl(sheet, c.button));
                         ClickWindow(zt::ui::GetDlgItem(sheet, IDOK));
                       }),
              S_OK);
    EXPECT_EQ(ValueOf(options, PR_ZT_RESOLUTION), c.stored);
    options->Release();
    recipient->Release();
  }
}

TEST_F(SendOptionsTest, ATimeTheServerCannotReadIsShownAndThePageStays) {
  StartGoodSession();
  LPPROPDATA recipient = Recipient({});
  LPMAPIPROP options = Open(recipient);
  ASSERT_NE(options, nullptr);
  ASSERT_EQ(ShowPage(options,
                     [this](HWND sheet) {
                       TypeInto(SheetControl(sheet, 1020), "99.99.99");
                       // Announced before OK is clicked, because the box opens during that click
                       // and has to be answered before it returns.
                       windows_.Boxes().ExpectBox("LabelBadTime", MB_ICONERROR, IDOK, {}, kOptionsTitle);
                       ClickWindow(zt::ui::GetDlgItem(sheet, IDOK));
                       // The sheet is still open with the bad text in it, so the date is typed
                       // over; the time field was never filled and is simply typed into.
                       TypeOver(SheetControl(sheet, 1020), "01.02.27");
                       TypeInto(SheetControl(sheet, 1021), "08:00:00");
                       ClickWindow(zt::ui::GetDlgItem(sheet, IDOK));
                     }),
            S_OK);
  // "01.02.27" is the first of February. The value comes from the second OK, the first having
  // saved no time.
  EXPECT_EQ(ValueOf(options, PR_ZT_SEND_TIME), std::to_string(UtcTime(2027, 2, 1, 8, 0)));
  options->Release();
  recipient->Release();
}

}  // namespace
}  // namespace zttest
