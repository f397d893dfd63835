// The service's settings through the MAPI host: profiles made from the
// service's mapisvc.inf, the entry point run by CreateMsgService and
// ConfigureMsgService, the provider logons' DoConfig over real RPC, and a
// person answering the sheet and the boxes offscreen.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <thread>

#include "mapi/providers/prop_store.h"
#include "platform/base/kernel_objects.h"
#include "platform/ui/dialog/property_sheet.h"
#include "tests/mapi/providers/profile_fixture.h"

namespace zttest {
namespace {

using zt::ui::HWND;
using zt::ui::testing::ClickTabItem;
using zt::ui::testing::ClickWindow;

// The scripted dialogs are awaited under this title, so it has to match the sheet's caption
// exactly.
constexpr const char* kSheetTitle = "Fax Server Properties";

// The three entries a logon needs. Passing another password is how the tests make the server turn
// the logon down while host and user stay right.
std::vector<SPropValue> GoodSettings(const char* password = kPassword) {
  return {TextProp(PR_ZT_SERVER, kHost), TextProp(PR_ZT_USER, kUser), TextProp(PR_ZT_PASSWORD, password)};
}

void PressOk(HWND sheet) { ClickWindow(zt::ui::GetDlgItem(sheet, IDOK)); }
void PressCancel(HWND sheet) { ClickWindow(zt::ui::GetDlgItem(sheet, IDCANCEL)); }

TEST_F(ProfileTest, ANewProfileGetsTheDefaultsAndTheEntriesWithoutDefaultsStayMissing) {
  ASSERT_EQ(MakeService({}), S_OK);
  // Receives the buffer behind the returned values; it is freed at the end of the test, after the
  // texts have been compared.
  LPSPropValue keep = nullptr;
  const std::vector<SPropValue> stored = Stored(&keep);
  // An entry without a value still has its place in the list, so the count is the full one and the
  // entry numbers can serve as indexes.
  ASSERT_EQ(stored.size(), kProfileEntryCount);
  struct Expected {
    ULONG entry;
    bool present;
    LONG value;  // booleans and longs
    const char* text;
  };
  // Two kinds of nothing are told apart: server, user and password are missing, while the three
  // dispatch entries are present with an empty text.
  const Expected table[] = {
      {kEntryServer, false, 0, nullptr},        {kEntryUser, false, 0, nullptr},
      {kEntryPassword, false, 0, nullptr},      {kEntryTraceProps, false, 0, nullptr},
      {kEntryTraceLevel, false, 0, nullptr},    {kEntryTraceFile, false, 0, nullptr},
      {kEntryIncomingCopy, true, 1, nullptr},   {kEntryIncomingDelete, true, 0, nullptr},
      {kEntryOutgoingReport, true, 1, nullptr}, {kEntryOutgoingDelete, true, 0, nullptr},
      {kEntryCoverPage, true, 0, nullptr},      {kEntryGwAddrType, false, 0, nullptr},
      {kEntryLoginId, false, 0, nullptr},       {kEntryDispatchServer, true, 0, ""},
      {kEntryDispatchUser, true, 0, ""},        {kEntryDispatchPassword, true, 0, ""},
      {kEntryTransport, true, 0, nullptr},
  };
  for (const Expected& e : table) {
    SCOPED_TRACE(e.entry);
    const SPropValue& v = stored[e.entry];
    // GetProps marks a missing value by putting the error type into its tag, so a tag equal to the
    // requested one means that the entry is there.
    ASSERT_EQ(v.ulPropTag == ProfileEntryTags()->aulPropTag[e.entry], e.present);
    if (!e.present) continue;
    if (e.text) EXPECT_STREQ(v.Value.lpszA, e.text);
    else if (PROP_TYPE(v.ulPropTag) == PT_BOOLEAN) EXPECT_EQ(v.Value.b != 0, e.value != 0);
    else EXPECT_EQ(v.Value.l, e.value);
  }
  MAPIFreeBuffer(keep);
}

TEST_F(ProfileTest, MergeValuesForTheLoginIdAndTheProfileNameAreSkippedAndTraced) {
  // The skipped values are reported as warnings, so the level has to let these through before the
  // service is made.
  TraceSetLevel(TRACE_WARNING);
  // The valid server entry stands last, behind the two that are skipped: it must still be stored,
  // and the call as a whole succeeds.
  ASSERT_EQ(MakeService({LongProp(PR_ZT_LOGIN_ID, 77), TextProp(PR_PROFILE_NAME, "other"),
                         TextProp(PR_ZT_SERVER, kHost)}),
            S_OK);
  EXPECT_FALSE(StoredHas(PR_ZT_LOGIN_ID));
  EXPECT_EQ(StoredText(PR_ZT_SERVER), kHost);
  const std::string trace = Traced();
  // The trace prints the whole property tag in hexadecimal. The low four digits are the type: 0003
  // is a long, and 001e in the next line an 8-bit string.
  EXPECT_NE(trace.find("unknown prop in lpMergeProps, tag = 666b0003"), std::string::npos) << trace;
  EXPECT_NE(trace.find("unknown prop in lpMergeProps, tag = 3d12001e"), std::string::npos) << trace;
}

TEST_F(ProfileTest, ALogonWithGoodSettingsShowsNoSheetLogsOnOnceAndWritesTheLoginIdBack) {
  ASSERT_EQ(MakeService(GoodSettings()), S_OK);
  ConfigData data{};
  LONG loginId = 0;
  // The user interface is allowed here but no box or dialog is scripted, since good settings must
  // get through without asking.
  ASSERT_EQ(Logon(TRUE, &data, &loginId), S_OK);
  EXPECT_STREQ(data.szServer, kHost);
  EXPECT_STREQ(data.szPassword, kPassword);
  EXPECT_STREQ(data.szMessageClass, "IPM.Note");
  EXPECT_TRUE(data.fIncomingCopy);
  EXPECT_EQ(Logins(), 0u) << "the session ended with its release";
  EXPECT_EQ(server().ReadHost<int>(kHost, [](HostState& h) { return h.CallCount("alpha", 11); }), 1)
      << "one a_login_1";
  // The id handed to the caller and the one stored in the profile must be the same.
  EXPECT_EQ(StoredLong(PR_ZT_LOGIN_ID), loginId);
}

TEST_F(ProfileTest, AWrongPasswordWithAUserInterfaceShowsTheSheetAndTheCorrectedOneLogsOn) {
  ASSERT_EQ(MakeService(GoodSettings("wrong")), S_OK);
  // The message box comes first and the sheet after it, in the order in which the person at the
  // screen would meet them.
  windows_.Boxes().ExpectBox("Falsches Kennwort", kStopBoxStyle, IDOK);
  windows_.Boxes().ExpectDialog(kSheetTitle, [](HWND sheet) {
    TypeOver(SheetControl(sheet, 1002), kPassword);
    PressOk(sheet);
  });
  ConfigData data{};
  ASSERT_EQ(Logon(TRUE, &data), S_OK);
  // The password typed into the sheet replaces the wrong one in the profile, so the next logon
  // need not ask again.
  EXPECT_EQ(StoredText(PR_ZT_PASSWORD), kPassword);
  EXPECT_TRUE(StoredHas(PR_ZT_LOGIN_ID));
}

// With the interface off nobody can correct the settings: the server's refusal becomes the result
// and the profile stays as it was.
TEST_F(ProfileTest, AWrongPasswordWithoutAUserInterfaceFailsAndWritesNothing) {
  ASSERT_EQ(MakeService(GoodSettings("wrong")), S_OK);
  ConfigData data{};
  EXPECT_EQ(Logon(FALSE, &data), MAPI_E_LOGON_FAILED);
  EXPECT_EQ(StoredText(PR_ZT_PASSWORD), "wrong");
  EXPECT_FALSE(StoredHas(PR_ZT_LOGIN_ID));
}

TEST_F(ProfileTest, ACancelledSheetWritesNothingAndALogonEndsWithTheQuitWarning) {
  ASSERT_EQ(MakeService(GoodSettings("wrong")), S_OK);
  windows_.Boxes().ExpectBox("Falsches Kennwort", kStopBoxStyle, IDOK);
  windows_.Boxes().ExpectDialog(kSheetTitle, [](HWND sheet) {
    // Changes a field before cancelling; the stored user checked below shows that the typed text
    // was dropped.
    TypeOver(SheetControl(sheet, 1001), "OTTO");
    PressCancel(sheet);
  });
  // Giving up the sheet during a logon brings this second box. Cancelling the same sheet from the
  // configuration does not, as the next test shows.
  windows_.Boxes().ExpectBox("Ohne Verbindung beendet", kStopBoxStyle, IDOK, {}, "Fax-Verbindung");
  ConfigData data{};
  EXPECT_EQ(Logon(TRUE, &data), MAPI_E_USER_CANCEL);
  EXPECT_EQ(StoredText(PR_ZT_USER), kUser);
  EXPECT_FALSE(StoredHas(PR_ZT_LOGIN_ID));
}

TEST_F(ProfileTest, ACancelledConfigurationWritesNothingAndShowsNoBox) {
  ASSERT_EQ(MakeService(GoodSettings()), S_OK);
  windows_.Boxes().ExpectDialog(kSheetTitle, [](HWND sheet) {
    TypeOver(SheetControl(sheet, 1000), "127.0.0.2");
    PressCancel(sheet);
  });
  EXPECT_EQ(Configure(SERVICE_UI_ALWAYS), MAPI_E_USER_CANCEL);
  EXPECT_EQ(StoredText(PR_ZT_SERVER), kHost);
}

TEST_F(ProfileTest, ATwentyCharacterPasswordLogsOnAndATwentyOneCharacterOneIsRefusedUntraced) {
  const std::string twenty = "abcdefghij0123456789";
  // The server must know the long password as well, or a cut one and a wrong one would look alike.
  server().WithHost(kHost, [&](HostState& h) { h.AddUser(kUser, twenty); });
  ASSERT_EQ(MakeService(GoodSettings(twenty.c_str())), S_OK);
  ConfigData data{};
  ASSERT_EQ(Logon(FALSE, &data), S_OK);
  EXPECT_EQ(std::string(data.szPassword), twenty);
  EXPECT_EQ(StoredText(PR_ZT_PASSWORD), twenty);

  const std::string longer = twenty + "X";
  // One character over the limit refuses the whole call instead of cutting the value, so the
  // former password remains.
  ASSERT_EQ(Configure(0, GoodSettings(longer.c_str())), MAPI_E_INVALID_PARAMETER);
  EXPECT_EQ(StoredText(PR_ZT_PASSWORD), twenty) << "nothing written";
  const std::string trace = Traced();
  EXPECT_NE(trace.find("entry 67f0001e longer than 20 characters, refused"), std::string::npos) << trace;
  // The refused password begins with these twenty characters, so the search would find it both
  // whole and shortened.
  EXPECT_EQ(trace.find(twenty), std::string::npos) << trace;
}

// Sends three secrets through the code with tracing at its most talkative: a wrong password from
// the profile, the right one typed into the sheet, and the dispatch password.
TEST_F(ProfileTest, NoPasswordIsTracedEvenWithEveryLevelAndThePropertyTraceOn) {
  std::vector<SPropValue> values = GoodSettings("Falsch-Geheim");
  values.push_back(LongProp(PR_ZT_TRACE_LEVEL, TRACE_CALL));
  values.push_back(BooleanProp(PR_ZT_TRACE_PROPS, true));
  values.push_back(TextProp(PR_ZT_DISPATCH_PASSWORD, "Versand-Geheim"));
  ASSERT_EQ(MakeService(values), S_OK);
  windows_.Boxes().ExpectBox("Falsches Kennwort", kStopBoxStyle, IDOK);
  windows_.Boxes().ExpectDialog(kSheetTitle, [](HWND sheet) {
    TypeOver(SheetControl(sheet, 1002), kPassword);
    PressOk(sheet);
  });
  ConfigData data{};
  ASSERT_EQ(Logon(TRUE, &data), S_OK);
  const std::string trace = Traced();
  // An empty trace would pass the searches below, so it must first be shown to contain something.
  EXPECT_NE(trace.find("DoConfig"), std::string::npos) << "the calls were traced";
  for (const char* secret : {"Falsch-Geheim", kPassword, "Versand-Geheim"})
    EXPECT_EQ(trace.find(secret), std::string::npos) << secret;
  // The switch outlives the logon that set it and would go on tracing properties in later tests.
  SetPropTrace(FALSE);
}

TEST_F(ProfileTest, TheSecureEntriesAreAbsentFromTheStoredBytesAndReadBackWhole) {
  const std::string secret = "Kennwort-20-Zeichen!";
  ASSERT_EQ(MakeService({TextProp(PR_ZT_PASSWORD, secret.c_str()), TextProp(PR_ZT_DISPATCH_PASSWORD, "Versand-Geheim")}),
            S_OK);
  EXPECT_EQ(StoredText(PR_ZT_PASSWORD), secret);
  EXPECT_EQ(StoredText(PR_ZT_DISPATCH_PASSWORD), "Versand-Geheim");
  // The store writes values as hexadecimal bytes.
  auto hex = [](const std::string& text) {
    // Gives the text the form of the stored bytes: "ab" becomes "61,62,", and the last comma is
    // cut off at the end because another byte may or may not follow.
    std::string out;
    char byte[4];
    for (unsigned char c : text) {
      std::snprintf(byte, sizeof byte, "%02x,", c);
      out += byte;
    }
    return out.substr(0, out.size() - 1);
  };
  const std::string bytes = registry_.Read("HKEY_CURRENT_USER") + registry_.Read("HKEY_LOCAL_MACHINE");
  // The counter-check: a text known to be stored is found in this form, so not finding the secrets
  // below means something.
  EXPECT_NE(bytes.find(hex("ztmapi.dll")), std::string::npos) << "the profile is there";
  for (const std::string& text : {secret, std::string("Versand-Geheim")}) {
    EXPECT_EQ(bytes.find(hex(text)), std::string::npos) << text;
    // Searched as plain text too, in case a value was stored as a string and not as bytes.
    EXPECT_EQ(bytes.find(text), std::string::npos) << text;
  }
}

TEST_F(ProfileTest, TheMultipleLoginProfileLogsOnWithTheMultipleLogin) {
  // The second argument is what differs from the ordinary logon test. It moves the login from call
  // 11 to call 108, and the two counts show that one replaces the other.
  ASSERT_EQ(MakeService(GoodSettings(), "DodaRudoDezAduravo"), S_OK);
  ConfigData data{};
  ASSERT_EQ(Logon(FALSE, &data), S_OK);
  EXPECT_EQ(server().ReadHost<int>(kHost, [](HostState& h) { return h.CallCount("alpha", 108); }), 1);
  EXPECT_EQ(server().ReadHost<int>(kHost, [](HostState& h) { return h.CallCount("alpha", 11); }), 0);
}

TEST_F(ProfileTest, TheMessageClassComesFromTheEnvironmentCutToEightyCharacters) {
  ASSERT_EQ(MakeService(GoodSettings()), S_OK);
  // 9 + 90 = 99 characters, of which the first 80 are to remain: the prefix and 71 of the x's.
  const std::string longClass = "IPM.Note." + std::string(90, 'x');
  ScopedEnv messageClass("PR_MESSAGE_CLASS", longClass);
  ConfigData data{};
  ASSERT_EQ(Logon(FALSE, &data), S_OK);
  EXPECT_EQ(std::string(data.szMessageClass), longClass.substr(0, 80));
}

TEST_F(ProfileTest, ASecondSheetWhileOneIsOpenWaitsThenShowsInUseAndIsBusy) {
  ASSERT_EQ(MakeService(GoodSettings()), S_OK);
  // The open sheet's holder: another owner of the desktop's mutex.
  HANDLE taken = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  HANDLE done = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  // A second thread is needed because a mutex lets its own owner in again; held by the test's
  // thread it would not block the sheet. For the same reason the helper itself has to release it.
  std::thread other([&] {
    HANDLE mutex = CreateMutex(nullptr, TRUE, kConfigMutexName);
    SetEvent(taken);
    WaitForSingleObject(done, INFINITE);
    ReleaseMutex(mutex);
    CloseHandle(mutex);
  });
  // Without this wait Configure could reach the mutex first and open a sheet that no script
  // answers.
  WaitForSingleObject(taken, INFINITE);
  windows_.Boxes().ExpectBox("in use!", MB_ICONINFORMATION, IDOK, {}, "**ERROR**");
  EXPECT_EQ(Configure(SERVICE_UI_ALWAYS), MAPI_E_BUSY);
  SetEvent(done);
  other.join();
  CloseHandle(taken);
  CloseHandle(done);
}

// The brand's installation: its catalog names the brand; the setup writes
// the brand's host, or does not.
class BrandTest : public ProfileTest {
 protected:
  // The profile is filled with the opposite of what the brand prescribes: another host, deletion
  // on, reports off and transport 1. A value that changes in a test was therefore changed by the
  // brand's rules.
  void SetUp() override {
    ProfileTest::SetUp();
    const std::string brand = (catalogFolder_ / "brand.apd").string();
    WriteFileBytes(brand, "ProdID: Talvessa\n");
    ASSERT_EQ(LangAdd(brand.c_str()), 0);
    ASSERT_EQ(MakeService({TextProp(PR_ZT_SERVER, kSecondHost), TextProp(PR_ZT_USER, kUser),
                           BooleanProp(PR_ZT_INCOMING_DELETE, true), BooleanProp(PR_ZT_OUTGOING_REPORT, false),
                           LongProp(PR_ZT_TRANSPORT, 1)}),
              S_OK);
  }
  // The preset is switched off before the base class tears down, so it does not carry over into
  // the tests that follow.
  void TearDown() override {
    SetBrandPreset(false);
    ProfileTest::TearDown();
  }
  static void SetBrandHost(const char* host) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, kProductKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // A registry string is stored with its closing zero, hence the length plus one.
    ASSERT_EQ(RegSetValueEx(key, kBrandServerValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(host),
                            static_cast<DWORD>(std::strlen(host) + 1)),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  // Calls DoConfig directly with no merge values, so what ends up in the profile comes from the
  // stored settings, the brand and the sheet.
  HRESULT ConfigureHere(BOOL fUI) {
    ConfigData data{};
    return DoConfig(library_.Handle(), 0, fUI, TransportSupport(), &data, nullptr, nullptr, 0, nullptr);
  }
};

TEST_F(BrandTest, TheInstallationsHostIsTheServerAndTheListedControlsAreReadOnly) {
  // Written after SetUp has stored the second host, so the sheet must show the installation's host
  // in place of the profile's.
  SetBrandHost(kHost);
  windows_.Boxes().ExpectDialog(kSheetTitle, [](HWND sheet) {
    HWND server = SheetControl(sheet, 1000);
    EXPECT_EQ(zt::ui::WindowText(server), kHost);
    // Typing is the test for read-only: the text must stay the same. The controls in the loop
    // below are disabled instead, which can be asked directly.
    zt::ui::testing::TypeInto(server, "x");
    EXPECT_EQ(zt::ui::WindowText(server), kHost) << "read-only";
    for (int id : {1072, 1073}) EXPECT_FALSE(zt::ui::IsWindowEnabled(SheetControl(sheet, id))) << id;
    EXPECT_TRUE(zt::ui::IsWindowEnabled(SheetControl(sheet, 1001)));
    EXPECT_TRUE(zt::ui::IsWindowEnabled(SheetControl(sheet, 1077)));
    // Switches to the second page before its controls are looked at.
    ClickTabItem(zt::ui::GetDlgItem(sheet, zt::ui::AFX_IDC_TAB_CONTROL), 1);
    for (int id : {1059, 1060, 1075, 1076}) EXPECT_FALSE(zt::ui::IsWindowEnabled(SheetControl(sheet, id))) << id;
    PressOk(sheet);
  });
  ASSERT_EQ(ConfigureHere(TRUE), S_OK);
  // The four values now differ from those SetUp stored, so pressing OK has written the brand's
  // settings over the profile's.
  EXPECT_EQ(StoredText(PR_ZT_SERVER), kHost);
  EXPECT_FALSE(StoredBoolean(PR_ZT_INCOMING_DELETE));
  EXPECT_TRUE(StoredBoolean(PR_ZT_OUTGOING_REPORT));
  EXPECT_EQ(StoredLong(PR_ZT_TRANSPORT), 0);
}

// The brand's name alone is enough for the fixed settings, even without a sheet. The server is
// replaced only when the setup has left a host, so the profile's own stays here.
TEST_F(BrandTest, WithoutTheInstallationsHostTheServerIsNotForced) {
  ASSERT_EQ(ConfigureHere(FALSE), S_OK);
  EXPECT_EQ(StoredText(PR_ZT_SERVER), kSecondHost);
  EXPECT_FALSE(StoredBoolean(PR_ZT_INCOMING_DELETE));
  EXPECT_EQ(StoredLong(PR_ZT_TRANSPORT), 0);
}

}  // namespace
}  // namespace zttest
