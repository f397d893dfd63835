// The session class over real RPC: login and its results, logout, block
// sizes, the user's records, users, groups, printers, board and signature.
#include "legacy/rpcclasses/zentra.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/xdr/fixed_fields.h"
#include "tests/legacy/rpcclasses/class_fixture.h"

namespace {

using ztlegacytest::ClassTest;
using ztlegacytest::kPassword;
using ztlegacytest::kUser;
using zttest::Fault;
using zttest::HostState;
using zttest::kHost;
using ztxdr::FieldText;

// Drives the ZENTRA session class against a test server: a test seeds the host's state through
// With(), logs in, calls the class, and checks the returned record or reads the host's state back
// through Read(). Client, user id, language and block sizes are reached through static functions,
// so a login or a language choice is visible outside the object that made it. Calls that need a
// session answer 12 or null before LogIn(). Server faults are set per procedure number to force
// result 8, the answer for a call that failed.
class ZentraTest : public ClassTest {};

// Each row seeds the host, logs in once and compares the result: 0 success, 4 already logged on
// elsewhere, 6 unknown user, 9 wrong password, 10 master unreachable, 11 no logon free. Code 8
// covers a dropped call, an offline host, an empty host name and a malformed address alike, so a
// caller cannot tell these apart by the result.
TEST_F(ZentraTest, LoginAnswersEachResult) {
  struct Case {
    const char* name;
    void (*seed)(HostState&);
    const char* password;
    const char* host;
    bool drop;
    long expected;
  } cases[] = {
      {"success", [](HostState&) {}, kPassword, kHost, false, 0},
      {"elsewhere", [](HostState& h) { h.users[kUser].logons = 1; }, kPassword, kHost, false, 4},
      {"unknown user", [](HostState& h) { h.users.clear(); }, kPassword, kHost, false, 6},
      {"call fails", [](HostState&) {}, kPassword, kHost, true, 8},
      {"wrong password", [](HostState&) {}, "falsch", kHost, false, 9},
      {"master unreachable", [](HostState& h) { h.master_reachable = false; }, kPassword, kHost, false, 10},
      {"no logon free", [](HostState& h) { h.max_logons = 0; }, kPassword, kHost, false, 11},
      {"offline host", [](HostState&) {}, kPassword, zttest::kOfflineHost, false, 8},
      {"no host name", [](HostState&) {}, kPassword, "", false, 8},
      {"a name that is no address", [](HostState&) {}, kPassword, "127.0.0.999", false, 8},
  };
  for (const Case& c : cases) {
    // SetUp() and TearDown() are called by hand for each row, on top of the pair the framework
    // runs, so both must tolerate being repeated on one fixture object.
    SetUp();
    With(c.seed);
    if (c.drop) server().SetFault("alpha", 11, Fault::Drop());
    ZENTRA session;
    EXPECT_EQ(session.login(kUser, c.password, c.host), c.expected) << c.name;
    if (c.expected == 0) {
      EXPECT_STREQ(ZENTRA::clsGetUserId(), kUser);
      EXPECT_STREQ(ZENTRA::clsGetAlphaServer(), kHost);
      EXPECT_NE(ZENTRA::clsGetClient(), nullptr);
    } else {
      EXPECT_EQ(ZENTRA::clsGetClient(), nullptr) << c.name << ": a failed login keeps no client";
    }
    TearDown();
  }
}

TEST_F(ZentraTest, LogoutEndsTheSessionOnTheServer) {
  LogIn();
  // Counted on the host, because a client pointer that is null again would not prove that the
  // server ended its side of the session.
  EXPECT_EQ(Read<size_t>([](HostState& h) { return h.logins.size(); }), 1u);
  EXPECT_EQ(session_.logout(), 0);
  EXPECT_EQ(ZENTRA::clsGetClient(), nullptr);
  EXPECT_EQ(Read<size_t>([](HostState& h) { return h.logins.size(); }), 0u);
  EXPECT_EQ(session_.logout(), 12);

  LogIn();
  server().SetFault("alpha", 12, Fault::Drop());
  // Result 8 therefore does not mean that the user is still logged in here: the client is given up
  // whether or not the server answered.
  EXPECT_EQ(session_.logout(), 8);
  EXPECT_EQ(ZENTRA::clsGetClient(), nullptr) << "the connection ends even when the call fails";
}

// Unset, zero, negative and non-numeric values fall back to 30, and larger ones are capped at 200:
// "200" stays 200 and "201" becomes 200. Both block sizes follow the same rule but have their own
// configuration keys.
TEST_F(ZentraTest, BlockSizesHaveTheirDefaultAndLimit) {
  struct Case {
    const char* value;  // null: unset
    long expected;
  } cases[] = {{nullptr, 30}, {"0", 30}, {"abc", 30}, {"-5", 30}, {"50", 50}, {"200", 200}, {"201", 200}, {"9999", 200}};
  for (const Case& c : cases) {
    // The configuration is replaced before LogIn() in each row, so this test promises nothing
    // about a value that changes during a session.
    With([&](HostState& h) {
      h.config.clear();
      // The null check is needed because a std::string cannot be assigned from a null pointer;
      // clearing the map first is what makes the key unset.
      if (c.value) h.config["JOURNALBLK"] = h.config["PHONEBOOKB"] = c.value;
    });
    LogIn();
    EXPECT_EQ(ZENTRA::clsGetJournalBlockSize(), c.expected) << (c.value ? c.value : "unset");
    EXPECT_EQ(ZENTRA::clsGetTelebookBlockSize(), c.expected) << (c.value ? c.value : "unset");
    ASSERT_EQ(session_.logout(), 0);
  }
  EXPECT_EQ(ZENTRA::clsGetJournalBlockSize(), 30) << "without connection";
}

TEST_F(ZentraTest, LanguageCodes) {
  struct Case {
    char code;
    long result;
    zentra_language id;
  } cases[] = {{'G', 0, german_germany}, {'F', 0, french_france}, {'A', 0, english_us}, {'I', 0, english_us},
               {'S', 0, english_us},     {'U', 0, english_us},    {'g', 4, english_us},  {'X', 4, english_us}};
  for (const Case& c : cases) {
    // Starting each row from 'U' makes the switch by 'G' and 'F' visible. The refused codes 'g'
    // and 'X' give 4 and leave English in force, which also shows that the code is case-sensitive.
    ZENTRA::clsSetLanguage('U');
    EXPECT_EQ(ZENTRA::clsSetLanguage(c.code), c.result) << c.code;
    EXPECT_EQ(ZENTRA::clsGetLanguageId(), c.id) << c.code;
  }
  // The language is not tied to the fixture's session object, so it is put to 'G' rather than left
  // at the last row's value.
  ZENTRA::clsSetLanguage('G');
}

TEST_F(ZentraTest, UserRecordsAndDefaultScanner) {
  EXPECT_EQ(session_.getAUserRecord(), nullptr);
  EXPECT_EQ(session_.setDefScanner("scan1", 1), 12);
  With([](HostState& h) { ztxdr::SetFieldText(h.users[kUser].master.Barcode, "4711"); });
  LogIn();
  a_user_rec* record = session_.getAUserRecord();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(FieldText(record->UserName), kUser);
  o_user_rec* master = session_.getOUserRecord();
  ASSERT_NE(master, nullptr);
  EXPECT_EQ(FieldText(master->Barcode), "4711");

  // The name is cut to the ten characters the Scanner field holds, giving "scanner-wi", and the
  // call still succeeds. The second argument ends up in Resolution.
  EXPECT_EQ(session_.setDefScanner("scanner-with-long-name", 5), 0);
  EXPECT_EQ(Read<std::string>([](HostState& h) { return FieldText(h.users[kUser].record.Scanner); }), "scanner-wi");
  EXPECT_EQ(Read<short>([](HostState& h) { return h.users[kUser].record.Resolution; }), 5);
}

TEST_F(ZentraTest, UserRecordsAreStoredAndTheStoredOneIsKept) {
  a_user_rec user{};
  o_user_rec master{};
  EXPECT_EQ(session_.putAUserRecord(&user), 12);
  EXPECT_EQ(session_.putOUserRecord(&master), 12);
  LogIn();
  // Copies the record by value, so that editing the copy cannot alter the one the session hands
  // out. With a pointer instead, the checks on the kept Priority would prove nothing about
  // putAUserRecord().
  user = *session_.getAUserRecord();
  user.Priority = 42;
  user.NotifyFlags = 0x24;
  EXPECT_EQ(session_.putAUserRecord(&user), 0);
  EXPECT_EQ(session_.getAUserRecord()->Priority, 42) << "the object keeps what it stored";
  EXPECT_EQ(Read<short>([](HostState& h) { return h.users[kUser].record.Priority; }), 42);
  EXPECT_EQ(Read<int32_t>([](HostState& h) { return h.users[kUser].record.NotifyFlags; }), 0x24);

  master = *session_.getOUserRecord();
  ztxdr::SetFieldText(master.Substitute, "anna");
  master.KeepCopy = TRUE;
  EXPECT_EQ(session_.putOUserRecord(&master), 0);
  EXPECT_EQ(Read<std::string>([](HostState& h) { return FieldText(h.users[kUser].master.Substitute); }), "anna");

  server().SetFault("alpha", 31, Fault::Drop());
  user.Priority = 7;
  // The local copy now says 7 while server and session hold 42. The kept record may change only
  // after the server has accepted the new one.
  EXPECT_EQ(session_.putAUserRecord(&user), 8);
  EXPECT_EQ(session_.getAUserRecord()->Priority, 42) << "a failed store leaves the kept record";
}

TEST_F(ZentraTest, TheServerChecksSubstitutesForCycles) {
  EXPECT_EQ(session_.checkCycle(kHost, "anna"), 12);
  // Builds the chain anna to carl to the logged-in user. Choosing anna or carl as substitute would
  // thus lead back to the user and gives 4, as does choosing oneself. The name "dora" has no
  // record and the empty name ends the chain at once, so both give 0.
  With([](HostState& h) {
    h.AddUser("anna", "x");
    h.AddUser("carl", "x");
    ztxdr::SetFieldText(h.users["anna"].master.Substitute, "carl");
    ztxdr::SetFieldText(h.users["carl"].master.Substitute, kUser);
  });
  LogIn();
  struct Case {
    const char* substitute;
    long expected;
  } cases[] = {{"anna", 4}, {"carl", 4}, {kUser, 4}, {"dora", 0}, {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(session_.checkCycle(kHost, c.substitute), c.expected) << c.substitute;
  With([](HostState& h) { ztxdr::SetFieldText(h.users["carl"].master.Substitute, ""); });
  EXPECT_EQ(session_.checkCycle(kHost, "anna"), 0) << "the chain ends at carl now";
}

TEST_F(ZentraTest, PasswordChangeAnswersAndNeverTracesThePasswords) {
  Setting("Trace", "1");
  Setting("Tracefile", windir_.File("trace.log"));
  TTrace.reload();
  EXPECT_EQ(session_.changePassword(kPassword, "neu-1"), 12);
  LogIn();
  // The rows build on each other and must keep their order. The wrong password leaves the stored
  // one, the second row changes it to "neu-1", and the third moves the user to another name so
  // that the lookup gives 6. Its stored value is null because reading h.users[kUser] would create
  // an empty entry for the removed user.
  struct Case {
    const char* old_password;
    const char* new_password;
    void (*seed)(HostState&);
    long expected;
    const char* stored;
  } cases[] = {
      {"falsch", "neu-1", [](HostState&) {}, 9, kPassword},
      {kPassword, "neu-1", [](HostState&) {}, 0, "neu-1"},
      {"neu-1", "neu-2", [](HostState& h) { h.users["bauer2"] = h.users[kUser]; h.users.erase(kUser); }, 6, nullptr},
  };
  for (const Case& c : cases) {
    With(c.seed);
    EXPECT_EQ(session_.changePassword(c.old_password, c.new_password), c.expected) << c.old_password;
    if (c.stored) {
      EXPECT_EQ(Read<std::string>([](HostState& h) { return h.users[kUser].password; }), c.stored) << c.old_password;
    }
  }
  server().SetFault("alpha", 70, Fault::Drop());
  EXPECT_EQ(session_.changePassword("x", "y"), 8);
  const std::string trace = windir_.Read("trace.log");
  // Shows that the calls were traced at all; without this an empty trace would pass the search for
  // passwords below.
  EXPECT_NE(trace.find("ZENTRA::changePassword"), std::string::npos);
  for (const char* secret : {kPassword, "falsch", "neu-1", "neu-2"}) EXPECT_EQ(trace.find(secret), std::string::npos) << secret;
}

TEST_F(ZentraTest, UserListComesBlockByBlockWithoutRepeats) {
  With([](HostState& h) {
    // With the fixture's own user there are five names. In blocks of two they need at least three
    // calls, which is what the call count below relies on.
    h.config["PHONEBOOKB"] = "2";
    for (const char* name : {"anna", "carl", "dora", "emil"}) h.AddUser(name, "x");
  });
  LogIn();
  PTRLIST* users = session_.getUserList();
  ASSERT_NE(users, nullptr);
  std::string names;
  for (long i = 0; i < users->getSize(); ++i) names += FieldText(static_cast<o_user_rec*>((*users)[i])->UserName) + " ";
  EXPECT_EQ(names, "anna bauer carl dora emil ");
  // An index one past the end gives null instead of reading outside the list.
  EXPECT_EQ((*users)[users->getSize()], nullptr);
  EXPECT_GT(Calls("alpha", 101), 2) << "asked in blocks of two";

  // The fault strikes after one call has gone through, so the first block arrives and a later one
  // fails. The result is null, not a partial list.
  server().SetFault("alpha", 101, Fault::Drop().After(1));
  EXPECT_EQ(session_.getUserList(), nullptr) << "a block that cannot be read fails the list";
}

TEST_F(ZentraTest, SignatureRoundTripsAndPrintersList) {
  LogIn();
  EXPECT_EQ(session_.getSignature(), nullptr) << "none stored";
  char bytes[] = "\x01\x02signature\x00\xff";
  // The length is 14: two control bytes, nine letters, a zero byte, 0xff and the literal's
  // terminator. The zero inside means that storing and comparing must go by length, since a C
  // string would end before 0xff.
  page_dat signature{sizeof bytes, bytes};
  EXPECT_EQ(session_.putSignature(&signature), 0);
  page_dat* back = session_.getSignature();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(std::string(back->page_dat_val, back->page_dat_len), std::string(bytes, sizeof bytes));

  // The printer is added after LogIn(), so the list cannot be one that was fixed at login.
  With([](HostState& h) {
    ts_o_printer printer{};
    std::strcpy(printer.name, "lp1");
    h.store.printers["lp1"] = printer;
  });
  PTRLIST* printers = session_.getPrinterList();
  ASSERT_NE(printers, nullptr);
  ASSERT_EQ(printers->getSize(), 1);
  EXPECT_EQ(FieldText(static_cast<o_printer*>((*printers)[0])->name), "lp1");
}

TEST_F(ZentraTest, BoardEntriesInTheSessionLanguage) {
  With([](HostState& h) {
    for (short language : {short{german_germany}, short{english_us}}) {
      ts_a_board_entry entry{};
      std::strcpy(entry.user, "admin");
      std::strcpy(entry.text, language == german_germany ? "Wartung heute" : "Service today");
      entry.value = 1;
      h.store.board[language].push_back(entry);
    }
  });
  LogIn();
  ZENTRA::clsSetLanguage('G');
  // An argument of 1 fetches every entry of the language, while 0 fetches only what came after the
  // last reply. So the next call with 0 finds nothing, and once "Neu" is added it returns that
  // entry alone. A further call with 1 links both through next.
  a_board_entry* entries = session_.getBoardEntries(1);
  ASSERT_NE(entries, nullptr);
  EXPECT_EQ(FieldText(entries->text), "Wartung heute");
  EXPECT_EQ(entries->next, nullptr);
  EXPECT_EQ(session_.getBoardEntries(0), nullptr) << "nothing newer than the last reply";
  With([](HostState& h) {
    ts_a_board_entry entry{};
    std::strcpy(entry.text, "Neu");
    entry.value = 2;
    h.store.board[german_germany].push_back(entry);
  });
  entries = session_.getBoardEntries(0);
  ASSERT_NE(entries, nullptr);
  EXPECT_EQ(FieldText(entries->text), "Neu");
  EXPECT_EQ(entries->next, nullptr);
  entries = session_.getBoardEntries(1);
  ASSERT_NE(entries, nullptr);
  ASSERT_NE(entries->next, nullptr) << "force asks for every entry";
  EXPECT_EQ(FieldText(entries->next->text), "Neu");
  ZENTRA::clsSetLanguage('U');
  entries = session_.getBoardEntries(1);
  ASSERT_NE(entries, nullptr);
  EXPECT_EQ(FieldText(entries->text), "Service today");
  // Switching the language changes which entries are asked for without a new login. A language
  // with no entries gives null, not an empty entry.
  ZENTRA::clsSetLanguage('F');
  EXPECT_EQ(session_.getBoardEntries(1), nullptr) << "nothing in French";
  ZENTRA::clsSetLanguage('G');
}

TEST_F(ZentraTest, ScannersWithTheirFeaturesAllOrFree) {
  With([](HostState& h) {
    struct Device {
      // The features are bits that must all be present. A filter for clssetHWFScan takes 16 and 17
      // but not 1, so "fax1" drops out; adding clssetHWFNormal leaves only the two devices with
      // 17.
      const char* name;
      int32_t features;
    } devices[] = {{"fax1", 1}, {"scan1", 17}, {"scan2", 16}, {"scan3", 17}};
    for (const Device& d : devices) {
      ts_a_faxl_v1 device{};
      std::strcpy(device.line_id, d.name);
      std::strcpy(device.comment, "by the door");
      device.device_conf = d.features;
      h.admin.master.devices[d.name] = device;
    }
    h.store.busy_scanners.insert("scan3");
  });
  EXPECT_EQ(session_.getAllScanners(ZENTRA::clssetHWFScan), nullptr) << "without connection";
  LogIn();
  auto names = [](PTRLIST* list) {
    std::string text;
    // A null list yields an empty string here, so a failed call shows up as a mismatch of names
    // instead of a crash.
    for (long i = 0; list && i < list->getSize(); ++i) text += FieldText(static_cast<o_faxl*>((*list)[i])->line_id) + " ";
    return text;
  };
  EXPECT_EQ(names(session_.getAllScanners(ZENTRA::clssetHWFScan)), "scan1 scan2 scan3 ");
  EXPECT_EQ(names(session_.getAllScanners(ZENTRA::clssetHWFScan | ZENTRA::clssetHWFNormal)), "scan1 scan3 ");
  // The free list applies the same feature filter and also leaves out "scan3", which was entered
  // as busy.
  PTRLIST* free = session_.getFreeScanners(ZENTRA::clssetHWFScan);
  EXPECT_EQ(names(free), "scan1 scan2 ");
  EXPECT_EQ(FieldText(static_cast<o_faxl*>((*free)[0])->comment), "by the door");
}

TEST_F(ZentraTest, UserGroupsList) {
  With([](HostState& h) {
    ts_o_group group{};
    std::strcpy(group.name, "vertrieb");
    h.store.groups["vertrieb"] = group;
  });
  // Before the login the answer is null; the same call gives the list once there is a session.
  EXPECT_EQ(session_.getUserGroups(), nullptr);
  LogIn();
  PTRLIST* groups = session_.getUserGroups();
  ASSERT_NE(groups, nullptr);
  ASSERT_EQ(groups->getSize(), 1);
  EXPECT_EQ(FieldText(static_cast<o_group*>((*groups)[0])->name), "vertrieb");
}

}  // namespace
