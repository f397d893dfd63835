// The installation settings: read and written through to the master's
// configuration values over real RPC.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/admin/model/model_fixture.h"

namespace zt::admin::testing {
namespace {

// Checks how settings are converted between the root's typed members and the raw text kept by the
// server. SetUp gives each test a logged-on root_, while Store and Stored reach the server's
// config map directly, without going through the root. A read test therefore stores text and calls
// a getter, and a write test calls a setter and looks at the text, so that an error in one
// direction cannot hide one in the other. Tests of members that need no logon, or of the refusal
// without one, make a root of their own with NewRoot.
class SettingsTest : public ModelTest {
 protected:
  // The base fixture is set up first, then the root. A fatal failure here makes gtest skip the
  // test body, so the tests use root_ without checking it again.
  void SetUp() override {
    ModelTest::SetUp();
    root_ = LoggedOnRoot();
    ASSERT_TRUE(root_);
  }
  // No value removes the entry, and removing a missing one does nothing. An empty string is
  // something else: it is stored as an empty entry.
  void Store(const std::string& name, std::optional<std::string> value) {
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) {
      if (value)
        h.config[name] = *value;
      else
        h.config.erase(name);
    });
  }
  // Tells a missing entry (nullopt) from an empty one (""). The lambda spells out its return type
  // because its two returns have different types.
  std::optional<std::string> Stored(const std::string& name) {
    return server().ReadHost<std::optional<std::string>>(
        zttest::kHost, [&](zttest::HostState& h) -> std::optional<std::string> {
          auto it = h.config.find(name);
          if (it == h.config.end()) return std::nullopt;
          return it->second;
        });
  }
  ComPtr<IAdministrator> root_;
};

using Getter = HRESULT (IAdministrator::*)(LONG*);
using Setter = HRESULT (IAdministrator::*)(LONG);

// One stored text and the number the getter makes of it. A stored value of nullopt means that the
// entry is missing.
struct ReadCase {
  const char* setting;
  Getter get;
  std::optional<std::string> stored;
  LONG reads;
};

// Block sizes fall back to 2 when the entry is missing, is no number or is below 2, and leading
// digits count, so "17x" reads 17. The other two numbers turn negatives into 0. ROUTINGOFF is TRUE
// for j or y in either case. ALLOW_USER is stored the other way round from its member: "y" means
// that LockUser is FALSE, and an empty text means TRUE.
TEST_F(SettingsTest, NumberAndFlagSettingsReadByTheirRules) {
  const std::optional<std::string> none;
  const ReadCase cases[] = {
      {"JOURNALBLK", &IAdministrator::get_JournalBlockSize, "0", 2},
      {"JOURNALBLK", &IAdministrator::get_JournalBlockSize, "1", 2},
      {"JOURNALBLK", &IAdministrator::get_JournalBlockSize, "abc", 2},
      {"JOURNALBLK", &IAdministrator::get_JournalBlockSize, "", 2},
      {"JOURNALBLK", &IAdministrator::get_JournalBlockSize, "17x", 17},
      {"PHONEBOOKB", &IAdministrator::get_AddressbookBlockSize, none, 2},
      {"PHONEBOOKB", &IAdministrator::get_AddressbookBlockSize, "40", 40},
      {"ERR2BUSY", &IAdministrator::get_MapErrorToBusy, none, 0},
      {"ERR2BUSY", &IAdministrator::get_MapErrorToBusy, "-3", 0},
      {"ERR2BUSY", &IAdministrator::get_MapErrorToBusy, "5", 5},
      {"LOGTIMEOUT", &IAdministrator::get_LoginIdleTimeout, "-1", 0},
      {"LOGTIMEOUT", &IAdministrator::get_LoginIdleTimeout, "12", 12},
      {"ROUTINGOFF", &IAdministrator::get_DisableLeastCostRouting, "j", TRUE},
      {"ROUTINGOFF", &IAdministrator::get_DisableLeastCostRouting, "J", TRUE},
      {"ROUTINGOFF", &IAdministrator::get_DisableLeastCostRouting, "y", TRUE},
      {"ROUTINGOFF", &IAdministrator::get_DisableLeastCostRouting, "Y", TRUE},
      {"ROUTINGOFF", &IAdministrator::get_DisableLeastCostRouting, "n", FALSE},
      {"ROUTINGOFF", &IAdministrator::get_DisableLeastCostRouting, "", FALSE},
      {"ALLOW_USER", &IAdministrator::get_LockUser, "y", FALSE},
      {"ALLOW_USER", &IAdministrator::get_LockUser, "Y", FALSE},
      {"ALLOW_USER", &IAdministrator::get_LockUser, "n", TRUE},
      {"ALLOW_USER", &IAdministrator::get_LockUser, "", TRUE},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + "=" + c.stored.value_or("<none>"));
    Store(c.setting, c.stored);
    // No row expects -99, so a getter that returns S_OK without writing its output is noticed.
    LONG value = -99;
    // The parentheses are needed: a call binds more tightly than ->*, so without them the member
    // pointer itself would be called.
    EXPECT_EQ((root_.Get()->*c.get)(&value), S_OK) << TakeError().description;
    EXPECT_EQ(value, c.reads);
  }
}

// One call of a setter, its result and the text the server holds afterwards. The text field is
// compared only when hr is a failure.
struct WriteCase {
  const char* setting;
  Setter put;
  LONG value;
  HRESULT hr;
  std::optional<std::string> stored;  // after the write; "<kept>" when refused
  const char* text;
};

// Some values are written by deleting the entry: 0 for ERR2BUSY and FALSE for ROUTINGOFF.
// LOGTIMEOUT stores its 0 as text, and ALLOW_USER writes "y" or "n" for both states, turned round
// from LockUser: TRUE stores "n".
TEST_F(SettingsTest, NumberAndFlagSettingsWriteByTheirRules) {
  const std::optional<std::string> deleted;
  const WriteCase cases[] = {
      {"JOURNALBLK", &IAdministrator::put_JournalBlockSize, 2, S_OK, "2", ""},
      {"JOURNALBLK", &IAdministrator::put_JournalBlockSize, 1, E_INVALIDARG, "kept",
       "The Journal blocksize must be greater than 1"},
      {"PHONEBOOKB", &IAdministrator::put_AddressbookBlockSize, 30, S_OK, "30", ""},
      {"PHONEBOOKB", &IAdministrator::put_AddressbookBlockSize, -4, E_INVALIDARG, "kept",
       "The addressbook blocksize must be greater than 1"},
      {"LOGTIMEOUT", &IAdministrator::put_LoginIdleTimeout, 0, S_OK, "0", ""},
      {"LOGTIMEOUT", &IAdministrator::put_LoginIdleTimeout, -1, E_INVALIDARG, "kept",
       "The login idle timeout must be positive"},
      {"ERR2BUSY", &IAdministrator::put_MapErrorToBusy, 0, S_OK, deleted, ""},
      {"ERR2BUSY", &IAdministrator::put_MapErrorToBusy, 3, S_OK, "3", ""},
      {"ROUTINGOFF", &IAdministrator::put_DisableLeastCostRouting, TRUE, S_OK, "j", ""},
      {"ROUTINGOFF", &IAdministrator::put_DisableLeastCostRouting, FALSE, S_OK, deleted, ""},
      {"ALLOW_USER", &IAdministrator::put_LockUser, FALSE, S_OK, "y", ""},
      {"ALLOW_USER", &IAdministrator::put_LockUser, TRUE, S_OK, "n", ""},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + " := " + std::to_string(c.value));
    // Every row starts from the same existing entry. A refused write has to leave "kept" in place,
    // and a deleting one really has something to remove.
    Store(c.setting, "kept");
    EXPECT_EQ((root_.Get()->*c.put)(c.value), c.hr);
    ErrorReport error = TakeError();
    // Compared as optionals, so a row that expects a deletion does not accept an entry that is
    // still there with an empty text.
    EXPECT_EQ(Stored(c.setting), c.stored);
    if (FAILED(c.hr)) {
      EXPECT_EQ(error.description, c.text);
      EXPECT_EQ(error.source, "Administrator");
    }
  }
}

TEST_F(SettingsTest, TextSettingsPassUnchanged) {
  Store("LOGOID", "ZENTRA");
  Store("LOGOSTRING", "Zentra fax installation");
  Store("MAIL_LANG", "de");
  Bstr logo_id, logo_string, language;
  EXPECT_EQ(root_->get_LogoID(logo_id.Out()), S_OK);
  EXPECT_EQ(root_->get_LogoString(logo_string.Out()), S_OK);
  EXPECT_EQ(root_->get_MailLanguageIdentifier(language.Out()), S_OK);
  EXPECT_EQ(logo_id.Text(), "ZENTRA");
  EXPECT_EQ(logo_string.Text(), "Zentra fax installation");
  EXPECT_EQ(language.Text(), "de");
  EXPECT_EQ(root_->put_MailLanguageIdentifier(Bstr("fr")), S_OK);
  EXPECT_EQ(Stored("MAIL_LANG"), "fr");
  // A null string stores an empty entry here. put_Config, in the next test, deletes the entry for
  // null.
  EXPECT_EQ(root_->put_MailLanguageIdentifier(nullptr), S_OK);
  EXPECT_EQ(Stored("MAIL_LANG"), "");
}

// Goes through three states of one entry: a text, an empty text and no entry. The empty string and
// null must stay distinct on the way to the server, although COM code often treats them as the
// same.
TEST_F(SettingsTest, ConfigReachesAnyValueAndDeletesOnNull) {
  EXPECT_EQ(root_->put_Config(Bstr("COVER"), Bstr("standard")), S_OK);
  EXPECT_EQ(Stored("COVER"), "standard");
  Bstr value;
  EXPECT_EQ(root_->get_Config(Bstr("COVER"), value.Out()), S_OK);
  EXPECT_EQ(value.Text(), "standard");
  EXPECT_EQ(root_->put_Config(Bstr("COVER"), Bstr("")), S_OK);
  EXPECT_EQ(Stored("COVER"), "");
  EXPECT_EQ(root_->put_Config(Bstr("COVER"), nullptr), S_OK);
  EXPECT_EQ(Stored("COVER"), std::nullopt);
  // Names and values are cut to the record's widths.
  EXPECT_EQ(root_->put_Config(Bstr("ABCDEFGHIJK"), Bstr(std::string(100, 'v'))), S_OK);
  // The call returned S_OK although it cut both parts: the name loses its eleventh letter, K, and
  // 80 of the 100 characters of the value remain.
  EXPECT_EQ(Stored("ABCDEFGHIJ"), std::string(80, 'v'));
}

TEST_F(SettingsTest, SettingsThroughIDispatch) {
  Store("JOURNALBLK", "12");
  VARIANT value;
  VariantInit(&value);
  EXPECT_EQ(Invoke(root_.Get(), 15, DISPATCH_PROPERTYGET, {}, &value), S_OK);
  EXPECT_EQ(value.vt, VT_I4);
  EXPECT_EQ(value.lVal, 12);
  // Reading and writing share the id 15; only the flag tells them apart.
  EXPECT_EQ(Invoke(root_.Get(), 15, DISPATCH_PROPERTYPUT, {Long(20)}), S_OK);
  EXPECT_EQ(Stored("JOURNALBLK"), "20");
  Bstr name("MYVALUE"), text("hello");
  // The indexed property takes the entry's name first and the new value last.
  EXPECT_EQ(Invoke(root_.Get(), 37, DISPATCH_PROPERTYPUT, {Text(name), Text(text)}), S_OK);
  EXPECT_EQ(Stored("MYVALUE"), "hello");
  VARIANT read;
  VariantInit(&read);
  EXPECT_EQ(Invoke(root_.Get(), 37, DISPATCH_PROPERTYGET, {Text(name)}, &read), S_OK);
  EXPECT_EQ(read.vt, VT_BSTR);
  EXPECT_EQ(zt::com::BstrToAnsi(read.bstrVal), "hello");
  // The variant owns the string it was given, so it has to be cleared. The first one holds a plain
  // number and has nothing to free.
  VariantClear(&read);
}

struct LabelCase {
  const char* key;
  const char* text;
};

TEST_F(SettingsTest, ProcessMembersNeedNoLogon) {
  ComPtr<IAdministrator> root = NewRoot();
  const LabelCase labels[] = {{"Foo", "Foo??"}, {"AdmNoLogin", "AdmNoLogin??"}};
  for (const LabelCase& c : labels) {
    Bstr text;
    EXPECT_EQ(root->get_Label(Bstr(c.key), text.Out()), S_OK);
    EXPECT_EQ(text.Text(), c.text);
  }
  SHORT timeout = 0;
  EXPECT_EQ(root->put_ServerTimeout(7), S_OK);
  EXPECT_EQ(root->get_ServerTimeout(&timeout), S_OK);
  EXPECT_EQ(timeout, 7);
  LONG offset = 0;
  EXPECT_EQ(root->get_RpcOffset(&offset), S_OK);
  EXPECT_EQ(offset, zttest::ProcessOffset());
}

// A pattern, the value it is tried on and the expected answer, TRUE or FALSE.
struct PatternCase {
  const char* pattern;
  const char* value;
  LONG matches;
};

// A match may begin anywhere: in "zzxqyzz" the pattern "x?y*" starts at the x and its ? takes the
// q. The plus sign is an ordinary character, so "1+1" is found in "1+1=2" but not in "11", which
// it would match as a regular expression.
TEST_F(SettingsTest, WildcardPatternsMatchAnywhereInTheValue) {
  const PatternCase cases[] = {
      {"*abc*", "xxabcxx", TRUE}, {"*abc*", "xxabxx", FALSE}, {"x?y*", "zzxqyzz", TRUE},
      {"1+1", "1+1=2", TRUE},     {"1+1", "11", FALSE},       {"^abc", "xabc", FALSE},
  };
  ComPtr<IAdministrator> root = NewRoot();
  for (const PatternCase& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.value);
    // The pattern is shared by the whole process, so every row sets its own before it compares.
    EXPECT_EQ(root->put_RegExpPattern(Bstr(c.pattern)), S_OK);
    LONG matches = -1;
    EXPECT_EQ(root->get_RegExpCompare(Bstr(c.value), &matches), S_OK);
    EXPECT_EQ(matches, c.matches);
  }
}


// The lowest and highest compatibility the server is told to report.
struct CompatCase {
  int32_t low;
  int32_t high;
};

// Version gives the upper end of the range, so 3..6 reads as version 6. No row has an upper end
// below 4, because LogOn refuses such a server and there would be no logged-on root to ask.
TEST_F(SettingsTest, VersionAndCompatibilityComeFromTheMastersRange) {
  const CompatCase cases[] = {{1, 4}, {3, 6}, {4, 7}, {6, 6}};
  using Read = HRESULT (IAdministrator::*)(LONG*);
  for (const CompatCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.low) + ".." + std::to_string(c.high));
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) {
      h.compat_lowest = c.low;
      h.compat_highest = c.high;
    });
    // A new root logs on in each row, after the range was changed, so that its values come from
    // this row.
    ComPtr<IAdministrator> root = LoggedOnRoot();
    ASSERT_TRUE(root);
    LONG version = 0, low = 0, high = 0;
    EXPECT_EQ(root->get_Version(&version), S_OK);
    EXPECT_EQ(root->get_CompatLow(&low), S_OK);
    EXPECT_EQ(root->get_CompatHigh(&high), S_OK);
    EXPECT_EQ(version, c.high);
    EXPECT_EQ(low, c.low);
    EXPECT_EQ(high, c.high);
  }
  // Without a logon each of them refuses with the check's report.
  ComPtr<IAdministrator> root = NewRoot();
  for (Read read : {&IAdministrator::get_Version, &IAdministrator::get_CompatLow, &IAdministrator::get_CompatHigh}) {
    LONG value = -1;
    EXPECT_EQ((root.Get()->*read)(&value), E_ACCESSDENIED);
    ErrorReport error = TakeError();
    EXPECT_EQ(error.description, "You are not logged on");
    EXPECT_EQ(error.source, "Administrator");
  }
}

// Restores the program-number offset of the process, which the test
// server's programs and every later client rely on.
class SavedOffset {
 public:
  // The text is copied, because a later setenv or unsetenv may invalidate the pointer that getenv
  // returned.
  SavedOffset() {
    const char* value = std::getenv("ZENTRARPCOFFSET");
    if (value) saved_ = value;
  }
  // A variable that was absent is removed again, not set to an empty text, so the environment ends
  // as it began.
  ~SavedOffset() {
    if (saved_)
      setenv("ZENTRARPCOFFSET", saved_->c_str(), 1);
    else
      unsetenv("ZENTRARPCOFFSET");
  }
  // The destructor changes the process's environment, so a copy would restore the offset a second
  // time, possibly while a test still uses its own value.
  SavedOffset(const SavedOffset&) = delete;
  SavedOffset& operator=(const SavedOffset&) = delete;

 private:
  // Empty when the variable was not set at construction.
  std::optional<std::string> saved_;
};

// Writing goes straight to the environment: -5 is stored as "-5", and 0 as the text "0" instead of
// removing the variable. A missing variable also reads as 0.
TEST_F(SettingsTest, RpcOffsetIsTheProcessEnvironmentsDecimalValue) {
  // Declared before the root, so it is destroyed after it, and the old offset comes back on every
  // way out, including a failed ASSERT.
  SavedOffset saved;
  ComPtr<IAdministrator> root = NewRoot();
  for (LONG offset : {LONG{1234}, LONG{-5}, LONG{0}}) {
    SCOPED_TRACE(offset);
    EXPECT_EQ(root->put_RpcOffset(offset), S_OK);
    const char* value = std::getenv("ZENTRARPCOFFSET");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(std::string(value), std::to_string(offset));
    LONG read = 99;
    EXPECT_EQ(root->get_RpcOffset(&read), S_OK);
    EXPECT_EQ(read, offset);
  }
  unsetenv("ZENTRARPCOFFSET");
  LONG read = 99;
  EXPECT_EQ(root->get_RpcOffset(&read), S_OK);
  EXPECT_EQ(read, 0) << "unset reads 0";
}

// The object is created directly from its ProgID, without NewRoot, so the timeout read is the one
// it starts with and not one the helper may have set.
TEST_F(SettingsTest, ANewRootWaitsTenSecondsForAServer) {
  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID(u"Zentra.Administrator", &clsid), S_OK);
  ComPtr<IAdministrator> root;
  ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IAdministrator, root.PutVoid()), S_OK);
  SHORT timeout = 0;
  EXPECT_EQ(root->get_ServerTimeout(&timeout), S_OK);
  EXPECT_EQ(timeout, 10);
}

// The report's wording comes from the pattern compiler, so it is only required not to be empty.
TEST_F(SettingsTest, APatternThatDoesNotCompileFailsWithTheCompilersTextAndKeepsThePrevious) {
  ComPtr<IAdministrator> root = NewRoot();
  ASSERT_EQ(root->put_RegExpPattern(Bstr("*abc*")), S_OK);
  EXPECT_EQ(root->put_RegExpPattern(Bstr("\\[")), E_FAIL);  // an unmatched bracket
  ErrorReport error = TakeError();
  EXPECT_TRUE(error.present);
  EXPECT_NE(error.description, "");
  EXPECT_EQ(error.source, "Administrator");
  // The pattern is the process's: another root sees the one that compiled.
  ComPtr<IAdministrator> other = NewRoot();
  LONG matches = -1;
  EXPECT_EQ(other->get_RegExpCompare(Bstr("xxabcxx"), &matches), S_OK);
  EXPECT_EQ(matches, TRUE);
  // The second value must not match. Otherwise a pattern that accepts everything after the failed
  // put would pass unnoticed.
  EXPECT_EQ(other->get_RegExpCompare(Bstr("xyz"), &matches), S_OK);
  EXPECT_EQ(matches, FALSE);
}


// A member's name for the trace and the call itself. The lambdas capture nothing, so they convert
// to plain function pointers.
struct CheckedMemberCase {
  const char* member;
  HRESULT (*call)(IAdministrator*);
};

// The values passed are ones the setters accept, such as a block size of 8, so the refusal can
// only come from the missing logon and not from a check of the argument.
TEST_F(SettingsTest, SettingsNeedTheLogOnAndLeaveTheServerAlone) {
  const CheckedMemberCase cases[] = {
      {"get_JournalBlockSize", [](IAdministrator* r) { LONG v; return r->get_JournalBlockSize(&v); }},
      {"put_JournalBlockSize", [](IAdministrator* r) { return r->put_JournalBlockSize(8); }},
      {"put_AddressbookBlockSize", [](IAdministrator* r) { return r->put_AddressbookBlockSize(8); }},
      {"put_LoginIdleTimeout", [](IAdministrator* r) { return r->put_LoginIdleTimeout(3); }},
      {"put_MapErrorToBusy", [](IAdministrator* r) { return r->put_MapErrorToBusy(0); }},
      {"put_DisableLeastCostRouting", [](IAdministrator* r) { return r->put_DisableLeastCostRouting(TRUE); }},
      {"put_LockUser", [](IAdministrator* r) { return r->put_LockUser(TRUE); }},
      {"get_LogoID", [](IAdministrator* r) { Bstr v; return r->get_LogoID(v.Out()); }},
      {"put_MailLanguageIdentifier", [](IAdministrator* r) { return r->put_MailLanguageIdentifier(Bstr("fr")); }},
      {"get_Config", [](IAdministrator* r) { Bstr v; return r->get_Config(Bstr("COVER"), v.Out()); }},
      {"put_Config", [](IAdministrator* r) { return r->put_Config(Bstr("COVER"), Bstr("x")); }},
      {"put_Config null", [](IAdministrator* r) { return r->put_Config(Bstr("COVER"), nullptr); }},
  };
  Store("COVER", "kept");
  // Counted before the calls, so the comparison at the end shows that no refused member reached
  // the master's procedures 48 to 50.
  const int config_calls = Calls("vovor", 48) + Calls("vovor", 49) + Calls("vovor", 50);
  ComPtr<IAdministrator> root = NewRoot();
  for (const CheckedMemberCase& c : cases) {
    SCOPED_TRACE(c.member);
    EXPECT_EQ(c.call(root.Get()), E_ACCESSDENIED);
    ErrorReport error = TakeError();
    EXPECT_EQ(error.description, "You are not logged on");
    EXPECT_EQ(error.source, "Administrator");
  }
  EXPECT_EQ(Calls("vovor", 48) + Calls("vovor", 49) + Calls("vovor", 50), config_calls);
  // The rows that put "x" and null on COVER would have replaced or deleted this entry.
  EXPECT_EQ(Stored("COVER"), "kept");
}

}  // namespace
}  // namespace zt::admin::testing
