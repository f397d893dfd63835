// The telebook as a text file, as a person exports and imports it from the
// entries window: the file dialogs answered with paths in the test's
// folder, the file as the class library writes it, its reading rules, and
// every message of the two commands; the server's entries are the oracle.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ui/dialog/cursors.h"
#include "tests/legacy/client/frame/telebook_fixture.h"

namespace ztclienttest {
namespace {

using zttest::Fault;

// The save title goes with the export button and the open title with the import button.
// kImportFailed serves two causes: a line that breaks the reading rules, and an entry the server
// refuses to store.
constexpr const char* kSaveTitle = "Speichern unter";
constexpr const char* kOpenTitle = "Öffnen";
constexpr const char* kExported = "Export war erfolgreich!";
constexpr const char* kImported = "Import war erfolgreich!";
constexpr const char* kImportFailed = "Fehler beim Importieren";

// The base fixture empties "common", so each test seeds what it needs. Answers to file dialogs and
// boxes are queued before the click that brings them up, because the click returns only when the
// command has finished; the checks after it rely on that.
class TelebookFileTest : public TelebookTest {
 protected:
  // No block size is configured here, unlike with LoggedInWithBlocks, and the round trip below
  // counts on a first block of 30 entries.
  void SetUp() override {
    TelebookTest::SetUp();
    LoggedIn();
  }
  // Binary mode keeps the bytes as given: text mode on Windows would turn "\n" into "\r\n" and so
  // destroy the case with LF alone. The temporary stream closes at the end of the statement, so
  // the file is complete before an import opens it.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(windir_.File(name), std::ios::binary) << text;
  }
  // Export or import through the window on the telebook, the file dialog
  // answered with the path and the box that follows with OK.
  void Export(const char* tebu, const std::string& path, const std::string& box) {
    const o_tebu book = Record(tebu);
    RunWindow(&book, [&](HWND dialog) {
      Boxes().ExpectFileDialog(kSaveTitle, path);
      Boxes().ExpectBox(box, MB_OK, IDOK);
      Click(dialog, IDC_TELESEL_EXPORT);
      // A command that left the window disabled or a wait cursor pending would show up here, once
      // its box is answered.
      EXPECT_TRUE(IsWindowEnabled(dialog));
      EXPECT_EQ(zt::ui::WaitCursorCount(), 0);
      zt::ui::testing::PressKeyIn(dialog, VK_ESCAPE);
    });
  }
};

TEST_F(TelebookFileTest, TheFileDialogsProposeTheTelebookFileAndCancelDoesNothing) {
  const o_tebu common = Record("common");
  RunWindow(&common, [&](HWND dialog) {
    // Counted once the window is open, so that calls made while opening it do not matter.
    const size_t mark = AllCalls();
    // An empty path stands for a cancelled file dialog.
    Boxes().ExpectFileDialog(kSaveTitle, "");
    Click(dialog, IDC_TELESEL_EXPORT);
    Boxes().ExpectFileDialog(kOpenTitle, "");
    Click(dialog, IDC_TELESEL_IMPORT);
    EXPECT_EQ(AllCalls(), mark) << "a cancelled dialog reaches no server";
    zt::ui::testing::PressKeyIn(dialog, VK_ESCAPE);
  });
  const auto& shown = Boxes().FileDialogsShown();
  // An assertion, because the checks below index both requests; they stand in click order, export
  // first.
  ASSERT_EQ(shown.size(), 2u);
  for (const auto& request : shown) {
    EXPECT_EQ(request.file_name, "TELEBUCH.CSV");
    EXPECT_EQ(request.filters, (std::vector<std::pair<std::string, std::string>>{{"Exported T-Books (*.CSV)", "*.csv"}}));
  }
  EXPECT_TRUE(shown[0].save);
  EXPECT_FALSE(shown[1].save);
}

TEST_F(TelebookFileTest, AnExportOverAFileAsksFirst) {
  AddNumbered("common", 1);
  // The old line differs from what the export would write, so keeping and replacing the file can
  // be told apart.
  Write("alt.csv", "alt;;;E;F;;\r\n");
  const o_tebu common = Record("common");
  RunWindow(&common, [&](HWND dialog) {
    const std::string question = "alt.csv ist bereits vorhanden.\nMöchten Sie die Datei ersetzen?";
    Boxes().ExpectFileDialog(kSaveTitle, windir_.File("alt.csv"));
    Boxes().ExpectBox(question, MB_YESNO | MB_ICONEXCLAMATION, IDNO);
    // After No the file dialog comes up a second time; cancelling it ends the export without a
    // success box.
    Boxes().ExpectFileDialog(kSaveTitle, "");
    Click(dialog, IDC_TELESEL_EXPORT);
    EXPECT_EQ(windir_.Read("alt.csv"), "alt;;;E;F;;\r\n") << "No keeps the file";
    Boxes().ExpectFileDialog(kSaveTitle, windir_.File("alt.csv"));
    Boxes().ExpectBox(question, MB_YESNO | MB_ICONEXCLAMATION, IDYES);
    Boxes().ExpectBox(kExported, MB_OK, IDOK);
    Click(dialog, IDC_TELESEL_EXPORT);
    // Entry 1 is neither even nor a multiple of three, hence E and F. The old line is gone: the
    // file is replaced, not appended to.
    EXPECT_EQ(windir_.Read("alt.csv"), "t001;040 1;T001;E;F;Kunde t001;\r\n");
    zt::ui::testing::PressKeyIn(dialog, VK_ESCAPE);
  });
}

TEST_F(TelebookFileTest, ExportThenImportGivesBackTheSameEntries) {
  AddEntry("common", "nord", "Kunde Nord", "NORD", "040 1", true, 2);
  AddEntry("common", "sued", "Kunde Süd", "", "089 2", false, 1);
  AddEntry("common", "x", "", "", "", false, 3);  // another net type is written as telex
  AddNumbered("common", 40);                        // more than one block
  const std::vector<std::string> before = Entries("common");
  const std::string path = windir_.File("telebuch.csv");
  Export("common", path, kExported);

  const std::string text = windir_.Read("telebuch.csv");
  EXPECT_NE(text.find("nord;040 1;NORD;I;T;Kunde Nord;\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("sued;089 2;;E;F;Kunde Süd;\r\n"), std::string::npos);
  // The leading line break ties the match to a whole id, so an id that merely ends in "x" could
  // not satisfy it.
  EXPECT_NE(text.find("\r\nx;;;E;T;;\r\n"), std::string::npos);
  // 3 single entries and 40 numbered ones make 43 lines; an entry lost or repeated where two
  // blocks meet would change the count.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 43) << "every entry once";

  // With the server emptied, whatever is there after the import can only have come from the file.
  With([](zttest::HostState& h) { h.store.telebooks["common"].entries.clear(); });
  const o_tebu common = Record("common");
  RunWindow(&common, [&](HWND dialog) {
    HWND list = Item(dialog, IDC_TELESEL_LIST);
    EXPECT_EQ(TreeRows(list).size(), 0u);
    Boxes().ExpectFileDialog(kOpenTitle, path);
    Boxes().ExpectBox(kImported, MB_OK, IDOK);
    Click(dialog, IDC_TELESEL_IMPORT);
    // The server holds 43 entries again, but the list shows only its first block.
    EXPECT_EQ(TreeRows(list).size(), 30u) << "the list is loaded again from the start";
    EXPECT_EQ(Ids(list).front(), "nord");
    EXPECT_FALSE(IsWindowEnabled(Item(dialog, IDC_TELESEL_CANCEL)));
    EXPECT_EQ(zt::ui::WaitCursorCount(), 0);
    zt::ui::testing::PressKeyIn(dialog, VK_ESCAPE);
  });
  std::vector<std::string> after = Entries("common");
  std::vector<std::string> expected = before;
  // The file knows only F and T, so net type 3 leaves as T and returns as 2. This is the one
  // difference the round trip allows.
  for (std::string& entry : expected)
    if (entry == "x||||0|3") entry = "x||||0|2";
  EXPECT_EQ(after, expected);
}

TEST_F(TelebookFileTest, TheReadingRulesHoldLineByLine) {
  // The file's order is id, phone, TSI, line, device, comment, while the stored text reads id,
  // comment, TSI, phone, flag, net. So "zwei;040;TSI;i;t;Kunde;" becomes "zwei|Kunde|TSI|040|1|2".
  // The refused lengths are one past the limit: an id of 11 characters and a TSI of 21.
  struct Case {
    const char* name;
    const char* line;
    const char* stored;  // the second entry as stored, null: refused
  } cases[] = {
      {"lower-case i and t", "zwei;040;TSI;i;t;Kunde;\r\n", "zwei|Kunde|TSI|040|1|2"},
      {"other letters read as extern and fax", "zwei;040;TSI;x;F;Kunde;\r\n", "zwei|Kunde|TSI|040|0|1"},
      {"a line break alone (LF)", "zwei;040;TSI;E;F;Kunde;\n", "zwei|Kunde|TSI|040|0|1"},
      {"an id longer than 10", "zwei567890x;040;TSI;E;F;Kunde;\r\n", nullptr},
      {"a TSI longer than 20", "zwei;040;123456789012345678901;E;F;Kunde;\r\n", nullptr},
      {"a field split at its own ;", "zwei;040;TSI;E;F;Kunde; Nord;\r\n", nullptr},
      {"text after the sixth ;", "zwei;040;TSI;E;F;Kunde;mehr\r\n", nullptr},
      {"a missing final ;", "zwei;040;TSI;E;F;Kunde\r\n", nullptr},
      {"too few fields", "zwei;040;\r\n", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    With([](zttest::HostState& h) { h.store.telebooks["common"].entries.clear(); });
    // The line under test stands between two good ones: the first shows what survives a refusal,
    // the last whether reading went on.
    Write("lines.csv", std::string("eins;0;;E;F;Erster;\r\n") + c.line + "drei;0;;E;F;Dritter;\r\n");
    const o_tebu common = Record("common");
    RunWindow(&common, [&](HWND dialog) {
      Boxes().ExpectFileDialog(kOpenTitle, windir_.File("lines.csv"));
      Boxes().ExpectBox(c.stored ? kImported : kImportFailed, MB_OK, IDOK);
      const size_t mark = BlockMark();
      Click(dialog, IDC_TELESEL_IMPORT);
      EXPECT_EQ(BlocksSince(mark).size(), c.stored ? 1u : 0u) << "only a successful import loads the list again";
      // After a refusal the list still shows 0 rows although the server already holds "eins",
      // since only success reloads it.
      EXPECT_EQ(TreeRows(Item(dialog, IDC_TELESEL_LIST)).size(), c.stored ? 3u : 0u);
      zt::ui::testing::PressKeyIn(dialog, VK_ESCAPE);
    });
    if (c.stored) {
      EXPECT_EQ(Entries("common"),
                (std::vector<std::string>{"drei|Dritter||0|0|1", "eins|Erster||0|0|1", c.stored}));
    } else {
      // An import is not rolled back, and it ends at the bad line: "drei" is valid but never
      // stored.
      EXPECT_EQ(Entries("common"), std::vector<std::string>{"eins|Erster||0|0|1"}) << "the line before stays";
    }
  }
}

TEST_F(TelebookFileTest, EachOutcomeHasItsMessage) {
  AddNumbered("common", 2);
  struct Case {
    const char* name;
    const char* tebu;
    bool exporting;
    const char* file;  // in the test's folder; a folder that is not there: cannot be opened
    Fault fault;
    uint32_t procedure;
    std::string box;
  } cases[] = {
      {"an empty telebook", "leer", true, "leer.csv", Fault::Refuse(0).Times(0), 0, kExported},
      {"entries that cannot be read", "common", true, "common.csv", Fault::SystemError().Times(1), 83,
       "Aktion nicht möglich!\n Sie haben keine Berechtigung!"},
      {"a file that cannot be written", "common", true, "fehlt/common.csv", Fault::Refuse(0).Times(0), 0,
       "Kann Datei " + windir_.File("fehlt/common.csv") + " nicht speichern!"},
      {"a file that is not there", "common", false, "fehlt.csv", Fault::Refuse(0).Times(0), 0, "Fehler Datei öffnen"},
      {"a refused store", "common", false, "one.csv", Fault::Refuse(0).Times(1), kPutEntry, kImportFailed},
  };
  // A valid line, so that the refused store fails at the server and not on the reading rules.
  Write("one.csv", "neu;1;;E;F;;\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const o_tebu book = Record(c.tebu);
    RunWindow(&book, [&](HWND dialog) {
      // Faults are set with the window already open, so its own loading cannot use up a fault that
      // counts only once. Procedure 0 means that no fault is set.
      server().ClearFaults();
      if (c.procedure) server().SetFault("alpha", c.procedure, c.fault);
      Boxes().ExpectFileDialog(c.exporting ? kSaveTitle : kOpenTitle, windir_.File(c.file));
      Boxes().ExpectBox(c.box, MB_OK, IDOK);
      Click(dialog, c.exporting ? IDC_TELESEL_EXPORT : IDC_TELESEL_IMPORT);
      EXPECT_TRUE(IsWindowEnabled(dialog));
      EXPECT_EQ(zt::ui::WaitCursorCount(), 0);
      zt::ui::testing::PressKeyIn(dialog, VK_ESCAPE);
    });
  }
  EXPECT_EQ(windir_.Read("leer.csv"), "") << "an empty telebook writes an empty file";
  // Neither the failed exports nor the refused import changed the telebook.
  EXPECT_EQ(Entries("common").size(), 2u);
}

}  // namespace
}  // namespace ztclienttest
