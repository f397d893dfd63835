// The telebook class over real RPC: telebooks, entries, export and import
// of the text file, recipient groups and members in blocks.
#include "legacy/rpcclasses/telebook.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/xdr/fixed_fields.h"
#include "legacy/rpcclasses/telebook_text.h"
#include "tests/legacy/rpcclasses/class_fixture.h"
#include "tests/platform/base/scratch_folder.h"

namespace {

using ztlegacytest::ClassTest;
using zttest::Fault;
using zttest::HostState;
using ztxdr::FieldText;
using ztxdr::SetFieldText;

// Runs the telebook class against a real test server on which every test starts with one telebook,
// "privat". Entries, groups and members are stored through RPC and read back through the class or
// straight from the server's store, where they are compared as lines of the text file. Block
// reads, export and import are tried with small blocks and with injected faults. A lookup has two
// kinds of failure: a null pointer when the call itself fails, and a record with an empty id when
// nothing was found.
constexpr unsigned char kAll = 0x3f;

class TelebookTest : public ClassTest {
 protected:
  // The order matters: the server and the user come first, then the login, then the telebook,
  // which is stored over that session. If a step fails, gtest leaves out the test body.
  void SetUp() override {
    ClassTest::SetUp();
    LogIn();
    o_tebu book{};
    SetFieldText(book.tebu, "privat");
    SetFieldText(book.name, "Private numbers");
    // Sets the six low bits of the first permission byte; the other bytes stay zero from the
    // initialization.
    book.permissions[0] = static_cast<char>(kAll);
    book.short1 = 1;
    ASSERT_EQ(telebook_.putTBook(&book), 0);
  }

  static o_tebul Entry(const char* id, const char* phone, const char* tsi, bool internal, short net,
                       const char* comment) {
    o_tebul entry{};
    SetFieldText(entry.tebu, "privat");
    SetFieldText(entry.entry, id);
    SetFieldText(entry.text, phone);
    SetFieldText(entry.number, tsi);
    entry.flag = internal ? 1 : 0;
    entry.net_type = net;
    SetFieldText(entry.name, comment);
    return entry;
  }

  // Reads the store without RPC, so a wrong answer of the class cannot hide a wrong entry. The
  // stored record is of another type than o_tebul, so the fields are copied one by one, and the
  // telebook id is left out because a line does not contain it. The lines come in the order of the
  // store's container, and the tests count on e0 being before e1.
  std::vector<std::string> EntryLines(const char* tebu) {
    return Read<std::vector<std::string>>([&](HostState& h) {
      std::vector<std::string> lines;
      for (const auto& [id, stored] : h.store.telebooks[tebu].entries) {
        o_tebul entry{};
        std::memcpy(entry.entry, stored.entry, sizeof entry.entry);
        std::memcpy(entry.text, stored.text, sizeof entry.text);
        std::memcpy(entry.number, stored.number, sizeof entry.number);
        std::memcpy(entry.name, stored.name, sizeof entry.name);
        entry.flag = stored.flag;
        entry.net_type = stored.net_type;
        lines.push_back(ztlegacy::TelebookLine(entry));
      }
      return lines;
    });
  }

  TELEBOOK telebook_;
  ScratchDir files_{"zt-telebook"};
};

TEST_F(TelebookTest, TelebooksAndEntries) {
  PTRLIST* books = telebook_.getTBooks();
  ASSERT_NE(books, nullptr);
  ASSERT_EQ(books->getSize(), 1);
  EXPECT_EQ(FieldText(static_cast<o_tebu*>((*books)[0])->name), "Private numbers");
  o_tebu* book = telebook_.getTBook("privat");
  ASSERT_NE(book, nullptr);
  // SetUp left the owner empty, so the name was filled in from the login.
  EXPECT_EQ(FieldText(book->owner_user), "bauer");
  EXPECT_EQ(FieldText(telebook_.getTBook("none")->tebu), "") << "an empty id means no such telebook";

  o_tebul entry = Entry("e1", "089 1234", "TSI 1", true, 1, "Office");
  EXPECT_EQ(telebook_.putTBookEntry(&entry), 0);
  o_tebul* back = telebook_.getTBookEntry("privat", "e1", 1);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(FieldText(back->text), "089 1234");
  // The returned pointer is used without a null check because a missing entry still gives a
  // record, one with empty fields.
  EXPECT_EQ(FieldText(telebook_.getTBookEntry("privat", "e9", 1)->tebu), "");
  EXPECT_EQ(telebook_.delTBookEntry("privat", "e1"), 0);
  EXPECT_EQ(telebook_.delTBookEntry("privat", "e1"), 4);
  EXPECT_EQ(telebook_.delTBook("privat"), 0);
  EXPECT_EQ(telebook_.getTBooks()->getSize(), 0);
}

TEST_F(TelebookTest, AnObjectOutlivesAReconnect) {
  // The telebook_ object is kept through the logout and the new login. The deletion in between
  // gives 12 and does not reach the server, which is why one telebook is still listed at the end.
  ASSERT_EQ(session_.logout(), 0);
  EXPECT_EQ(telebook_.getTBooks(), nullptr);
  EXPECT_EQ(telebook_.delTBook("privat"), 12);
  LogIn();
  PTRLIST* books = telebook_.getTBooks();
  ASSERT_NE(books, nullptr) << "the object takes the new session's client";
  EXPECT_EQ(books->getSize(), 1);
}

TEST_F(TelebookTest, EntryBlocksForwardAndBackward) {
  for (const char* id : {"a", "b", "c", "d"}) {
    o_tebul entry = Entry(id, "1", "", false, 1, "");
    ASSERT_EQ(telebook_.putTBookEntry(&entry), 0);
  }
  // Joins the one-letter ids into one text, so order and repeats are visible. A null list also
  // gives an empty text, so the last check asks for the size to tell an empty list from a failed
  // call.
  auto ids = [](PTRLIST* list) {
    std::string text;
    for (long i = 0; list && i < list->getSize(); ++i) text += FieldText(static_cast<o_tebul*>((*list)[i])->entry);
    return text;
  };
  EXPECT_EQ(ids(telebook_.getTBookEntries("privat", 0, "", 2)), "ab");
  // The start id belongs to the block in both directions. Forward from "c" only c and d are left,
  // though 5 were asked for; backward from "c" with -2 come b and c, still in ascending order.
  EXPECT_EQ(ids(telebook_.getTBookEntries("privat", 0, "c", 5)), "cd");
  EXPECT_EQ(ids(telebook_.getTBookEntries("privat", 0, "c", -2)), "bc");
  EXPECT_EQ(telebook_.getTBookEntries("privat", 0, "zz", 2)->getSize(), 0);
}

TEST_F(TelebookTest, ExportThenImportGivesTheSameEntries) {
  // SetUp has already logged in, so the session is ended and opened again to work with the new
  // value.
  With([](HostState& h) { h.config["PHONEBOOKB"] = "2"; });
  ASSERT_EQ(session_.logout(), 0);
  LogIn();
  // The four entries cover both flags and both net types, an empty TSI and an empty comment. e1
  // has flag 1 and net type 1, so its line ends in I;F;Office; while e2 has flag 0, net type 2 and
  // no TSI, which leaves two semicolons side by side.
  std::vector<o_tebul> entries = {Entry("e1", "089 1234", "TSI one", true, 1, "Office"),
                                  Entry("e2", "030 555", "", false, 2, "Telex line"),
                                  Entry("e3", "+49 40 1", "T3", false, 1, ""),
                                  Entry("e4", "0", "X", true, 2, "last one")};
  for (o_tebul& entry : entries) ASSERT_EQ(telebook_.putTBookEntry(&entry), 0);
  std::vector<std::string> before = EntryLines("privat");

  std::string path = files_.PathOf("TELEBUCH.CSV");
  ASSERT_EQ(telebook_.exportTBook("privat", 0, path.c_str()), 0);
  EXPECT_EQ(ReadFileBytes(path),
            "e1;089 1234;TSI one;I;F;Office;\r\n"
            "e2;030 555;;E;T;Telex line;\r\n"
            "e3;+49 40 1;T3;E;F;;\r\n"
            "e4;0;X;I;T;last one;\r\n");

  // Emptied on the server, so that the comparison can only succeed with entries that the import
  // stored.
  With([](HostState& h) { h.store.telebooks["privat"].entries.clear(); });
  ASSERT_EQ(telebook_.importTBook("privat", path.c_str()), 0);
  EXPECT_EQ(EntryLines("privat"), before);
}

TEST_F(TelebookTest, ExportOfOneNetTypeWritesOnlyItsEntries) {
  With([](HostState& h) { h.config["PHONEBOOKB"] = "2"; });
  ASSERT_EQ(session_.logout(), 0);
  LogIn();
  // The net types come in the order 1, 2, 2, 1, 1. The entries of type 1 are interrupted by two
  // others, so an export that stopped at the first entry of another type would lose e4 and e5.
  std::vector<o_tebul> entries = {Entry("e1", "089 1", "", false, 1, "fax one"),
                                  Entry("e2", "030 2", "", false, 2, "telex one"),
                                  Entry("e3", "040 3", "", false, 2, "telex two"),
                                  Entry("e4", "069 4", "", false, 1, "fax two"),
                                  Entry("e5", "0711 5", "", false, 1, "fax three")};
  for (o_tebul& entry : entries) ASSERT_EQ(telebook_.putTBookEntry(&entry), 0);
  const struct {
    long net_type;
    const char* file;
  } cases[] = {
      {1, "e1;089 1;;E;F;fax one;\r\ne4;069 4;;E;F;fax two;\r\ne5;0711 5;;E;F;fax three;\r\n"},
      {2, "e2;030 2;;E;T;telex one;\r\ne3;040 3;;E;T;telex two;\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.net_type);
    const std::string path = files_.PathOf("net" + std::to_string(c.net_type) + ".csv");
    ASSERT_EQ(telebook_.exportTBook("privat", c.net_type, path.c_str()), 0);
    EXPECT_EQ(ReadFileBytes(path), c.file);
  }
}

TEST_F(TelebookTest, ExportResults) {
  std::string path = files_.PathOf("empty.csv");
  EXPECT_EQ(telebook_.exportTBook("privat", 0, path.c_str()), 0);
  EXPECT_EQ(ReadFileBytes(path), "") << "an empty telebook writes an empty file";
  // The folder does not exist, so the file cannot be created, and that gives 6. A failed read of
  // the entries gives 4 instead.
  EXPECT_EQ(telebook_.exportTBook("privat", 0, files_.PathOf("no/such/folder.csv").c_str()), 6);
  server().SetFault("alpha", 83, Fault::SystemError());
  EXPECT_EQ(telebook_.exportTBook("privat", 0, path.c_str()), 4);
}

TEST_F(TelebookTest, ImportReadsTheFormatAndRefusesLinesThatDoNotFit) {
  // Small letters are accepted for the flag and the net type. An unknown or empty flag counts as
  // E, an empty net type as F. A field that is one character too long gives 5 and is not
  // shortened: the id in the fourth case has 11 characters where 10 are allowed.
  struct Case {
    const char* line;
    long result;
    const char* stored;  // the entry as exported, or null when none is stored
  } cases[] = {
      {"e1;089;TSI;i;t;Comment;\r\n", 0, "e1;089;TSI;I;T;Comment;\r\n"},
      {"e1;089;TSI;x;F;c;\n", 0, "e1;089;TSI;E;F;c;\r\n"},
      {"e1;089;TSI;;;;\r\n", 0, "e1;089;TSI;E;F;;\r\n"},
      {"e1234567890;089;TSI;I;F;c;\r\n", 5, nullptr},                  // id over 10
      {"e1;0123456789012345678901234567890;T;I;F;c;\r\n", 5, nullptr},  // phone over 30
      {"e1;089;012345678901234567890;I;F;c;\r\n", 5, nullptr},          // TSI over 20
      {"e1;089;TSI;I;F;0123456789012345678901234567890;\r\n", 5, nullptr},
      {"e1;089;TSI;I;F;no final semicolon\r\n", 5, nullptr},
      {"e1;089;TSI;I;F;a;b;\r\n", 5, nullptr},  // a field with a semicolon in it
      {"e1;089\r\n", 5, nullptr},
  };
  std::string path = files_.PathOf("in.csv");
  for (const Case& c : cases) {
    // Without this the entries of the case before would be counted again, and a refused line could
    // seem to be stored.
    With([](HostState& h) { h.store.telebooks["privat"].entries.clear(); });
    // The good line e0 goes before the tested one, to show that an import is not undone: what was
    // stored before the bad line remains.
    WriteFileBytes(path, std::string("e0;1;2;E;F;before;\r\n") + c.line);
    EXPECT_EQ(telebook_.importTBook("privat", path.c_str()), c.result) << c.line;
    std::vector<std::string> lines = EntryLines("privat");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "e0;1;2;E;F;before;\r\n") << "lines before stay stored";
    if (c.stored) {
      ASSERT_EQ(lines.size(), 2u) << c.line;
      EXPECT_EQ(lines[1], c.stored);
    } else {
      EXPECT_EQ(lines.size(), 1u) << c.line << " stored a cut entry";
    }
  }
  // The line is longer than 600 characters. Read in pieces, its end could pass for a line of its
  // own, so the whole of it has to be refused.
  WriteFileBytes(path, std::string(600, 'x') + ";1;2;E;F;c;\r\n");
  EXPECT_EQ(telebook_.importTBook("privat", path.c_str()), 5) << "an over-long line is no line in pieces";
  EXPECT_EQ(telebook_.importTBook("privat", files_.PathOf("missing.csv").c_str()), 6);
  // The first store passes and the second is refused, so the import ends at b with 4, a different
  // result from the 5 for a bad line.
  server().SetFault("alpha", 81, Fault::Refuse(0).After(1));
  WriteFileBytes(path, "a;1;;E;F;;\r\nb;2;;E;F;;\r\nc;3;;E;F;;\r\n");
  EXPECT_EQ(telebook_.importTBook("privat", path.c_str()), 4) << "the first failed store ends it";
}

TEST_F(TelebookTest, GroupsAndMembersInBlocksWithoutTheirRepeats) {
  With([](HostState& h) { h.config["PHONEBOOKB"] = "2"; });
  ASSERT_EQ(session_.logout(), 0);
  LogIn();
  for (const char* id : {"g1", "g2", "g3", "g4", "g5"}) {
    o_tgroup group{};
    SetFieldText(group.group, id);
    group.permissions[0] = static_cast<char>(kAll);
    ASSERT_EQ(telebook_.putTGroup(&group), 0) << id;
  }
  PTRLIST* groups = telebook_.getTGroups();
  ASSERT_NE(groups, nullptr);
  std::string ids;
  for (long i = 0; i < groups->getSize(); ++i) ids += FieldText(static_cast<o_tgroup*>((*groups)[i])->group);
  // The ids are joined so that an entry delivered twice where two blocks meet would show, for
  // example as g1g2g2g3.
  EXPECT_EQ(ids, "g1g2g3g4g5");
  EXPECT_EQ(FieldText(telebook_.getTGroup("g3")->group), "g3");
  EXPECT_EQ(FieldText(telebook_.getTGroup("nix")->group), "");

  // The entries e1 to e3 are not stored in "privat" in this test; a member is accepted without
  // them.
  for (const char* entry : {"e1", "e2", "e3"}) {
    o_tgroupl member{};
    SetFieldText(member.member.group, "g1");
    SetFieldText(member.member.tebu, "privat");
    SetFieldText(member.member.entry, entry);
    ASSERT_EQ(telebook_.putTGroupEntry(&member), 0) << entry;
  }
  PTRLIST* members = telebook_.getTGroupEntries("g1", 1);
  ASSERT_NE(members, nullptr);
  std::string names;
  for (long i = 0; i < members->getSize(); ++i) names += FieldText(static_cast<o_tgroupl*>((*members)[i])->member.entry);
  EXPECT_EQ(names, "e1e2e3");
  EXPECT_EQ(telebook_.delTGroupEntry("g1", "privat", "e2"), 0);
  EXPECT_EQ(telebook_.getTGroupEntries("g1", 1)->getSize(), 2);
  EXPECT_EQ(telebook_.delTGroup("g5"), 0);
  EXPECT_EQ(telebook_.getTGroups()->getSize(), 4);

  // Four groups are left and the first block is still read. The failure of the second gives null,
  // not a list with the groups read so far.
  server().SetFault("alpha", 104, Fault::SystemError().After(1));
  EXPECT_EQ(telebook_.getTGroups(), nullptr) << "a block that cannot be read fails the list";
}

// A store whose reply is lost: the client sees a failed call, the server
// kept the group, and the same connection answers the next call.
TEST_F(TelebookTest, AStoreWhoseReplyIsLostFailsButTakesEffect) {
  o_tgroup group{};
  SetFieldText(group.group, "verlust");
  group.permissions[0] = static_cast<char>(kAll);
  // The fault applies to one call only, so the lookup further down gets its answer over the same
  // session.
  server().SetFault("alpha", 63, Fault::LostReply().Times(1));
  EXPECT_EQ(telebook_.putTGroup(&group), 8);
  // Looks into the store itself, because the result 8 does not tell whether the server carried out
  // the call. A caller that gets it cannot assume that nothing was stored.
  EXPECT_TRUE(Read<bool>([](HostState& h) { return h.store.tgroups.count("verlust") == 1; }));
  o_tgroup* stored = telebook_.getTGroup("verlust");
  ASSERT_NE(stored, nullptr) << "the connection stays usable";
  EXPECT_EQ(FieldText(stored->group), "verlust");
}

TEST_F(TelebookTest, ExternalQueryFindsTheDirectoryLinesOnce) {
  // The last line has 104 characters; the query for "xxxx" below expects it back cut to 100.
  With([](HostState& h) {
    h.store.directory = {"Meier Hans, Hamburg, 040 1234", "Meier Anna, Bremen, 0421 55", "Schulze Eva, Hamburg, 040 77",
                         std::string(100, 'x') + " cut"};
  });
  // All texts of a query have to occur in a line, and an empty one is passed over: "Meier" with
  // "Hamburg" leaves only Hans, since Anna is in Bremen.
  struct Case {
    std::vector<const char*> texts;
    std::vector<std::string> lines;
  } cases[] = {
      {{"Meier"}, {"Meier Hans, Hamburg, 040 1234", "Meier Anna, Bremen, 0421 55"}},
      {{"Meier", "", "Hamburg"}, {"Meier Hans, Hamburg, 040 1234"}},
      {{"Berlin"}, {}},
      {{"xxxx"}, {std::string(100, 'x')}},
  };
  for (const Case& c : cases) {
    // Slots that a case does not use stay null. A case must not have more texts than
    // kExternQueryTexts, as the copy loop does not check it.
    const char* texts[TELEBOOK::kExternQueryTexts] = {};
    for (size_t i = 0; i < c.texts.size(); ++i) texts[i] = c.texts[i];
    long query = 0;
    ASSERT_EQ(telebook_.queryExternTebu(texts, &query), 0);
    // Starts negative, so the check for 0 or more proves that the fetch has set it.
    long value = -9;
    PTRLIST* lines = telebook_.fetchExternTebu(query, &value);
    ASSERT_NE(lines, nullptr);
    std::vector<std::string> got;
    // The lines are copied into strings before the next fetch, so the comparison does not depend
    // on what that call does with the list.
    for (long i = 0; i < lines->getSize(); ++i) got.emplace_back(static_cast<const char*>((*lines)[i]));
    EXPECT_EQ(got, c.lines) << c.texts[0];
    EXPECT_GE(value, 0);
    lines = telebook_.fetchExternTebu(query, &value);
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->getSize(), 0) << "the lines come once";
    EXPECT_LT(value, 0) << "the query is done";
  }
  server().SetFault("alpha", 88, Fault::Drop());
  long value = 0;
  EXPECT_EQ(telebook_.fetchExternTebu(1, &value), nullptr);
  server().SetFault("alpha", 90, Fault::Drop());
  long query = 0;
  // A dropped connection gives 8 for the query and null for the fetch; once the session is gone,
  // the query gives 12.
  EXPECT_EQ(telebook_.queryExternTebu(nullptr, &query), 8);
  ZENTRA::CleanupHostConnection();
  EXPECT_EQ(telebook_.queryExternTebu(nullptr, &query), 12);
  EXPECT_EQ(telebook_.fetchExternTebu(1, &value), nullptr);
}

}  // namespace
