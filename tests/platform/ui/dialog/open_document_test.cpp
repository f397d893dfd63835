// Documents from files: the open command's file dialog, the template of the
// file's extension, the title from the file's name, the recent files, a
// failed open that leaves no child window, and a file opened twice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/program.h"
#include "platform/ui/dialog/application.h"
#include "platform/ui/dialog/documents.h"
#include "platform/ui/dialog/testing/dialog_input.h"
#include "platform/ui/testing/scripted_responder.h"
#include "tests/platform/base/windows_folder.h"
#include "tests/platform/ui/dialog/mdi_frame_test.h"

namespace zt::ui {
namespace {

// A document that reads its file: the first line must be "FAX".
class CFaxDoc : public CDocument {
 public:
  // The result decides whether the open succeeds. A refusal shows its own box first. A path that
  // cannot be read leaves the first line empty and is refused in the same way.
  BOOL OnOpenDocument(const char* path) override {
    std::ifstream in(path);
    std::string first;
    std::getline(in, first);
    if (first != "FAX") {
      AfxMessageBox("Keine Faxseite", MB_OK);
      return FALSE;
    }
    // A file with no second line still opens, with empty content; several tests write just "FAX".
    std::getline(in, content);
    return TRUE;
  }
  std::string content;
};

// Two kinds of document on one frame: fax pages, which check their content, and lists, which use
// the plain CDocument and take any readable file.
class OpenDocumentTest : public testing::MdiFrameTest {
 protected:
  void SetUp() override {
    // The profile name has to be set before the settings are loaded, since the recent files are
    // kept in that profile. The 4 limits how many are remembered.
    app.m_pszProfileName = "ZENTRA.INI";
    app.LoadStdProfileSettings(4);
    // The order counts: it is the order of the file dialog's filters, and the first template also
    // takes files whose extension no template claims.
    app.AddDocTemplate(&fax);
    app.AddDocTemplate(&list);
    testing::MdiFrameTest::SetUp();
  }
  std::string File(const std::string& name, const std::string& content) {
    folder.Write(name, content);
    return folder.File(name);
  }
  // An empty string means that no child window is active.
  std::string ActiveTitle() { return frame.MDIGetActive() ? WindowText(frame.MDIGetActive()->m_hWnd) : ""; }

  zt::testing::WindowsFolder folder;
  // A template holds three factories, for the document, the child window and the view. The
  // application is given the templates by address, so they are members that last through the test.
  CMultiDocTemplate fax{150, [] { return std::make_unique<CFaxDoc>(); }, [] { return std::make_unique<CMDIChildWnd>(); },
                        [] { return std::make_unique<CView>(); }};
  CMultiDocTemplate list{152, [] { return std::make_unique<CDocument>(); },
                         [] { return std::make_unique<CMDIChildWnd>(); }, [] { return std::make_unique<CView>(); }};
};

TEST_F(OpenDocumentTest, TheOpenCommandOpensTheChosenFileWithTheTemplateOfItsExtension) {
  // The file ends in "lst" while the template's filter says "LST", so the match has to ignore
  // case.
  const std::string customers = File("kunden.lst", "Meier\n");
  testing::ScriptedResponder boxes;
  boxes.ExpectFileDialog("Öffnen", customers);
  frame.RouteCommand(57601);
  // Stops here if the dialog never came up, since the next lines index into what was shown.
  ASSERT_EQ(boxes.Pending(), 0u);
  ASSERT_EQ(boxes.FileDialogsShown().size(), 1u);
  EXPECT_EQ(boxes.FileDialogsShown()[0].filters,
            (std::vector<std::pair<std::string, std::string>>{
                {"Faxseiten (*.fax)", "*.fax"}, {"Merklisten (*.lst)", "*.LST"}, {"Alle Dateien (*.*)", "*.*"}}))
      << "each template's files, then all files";
  ASSERT_EQ(list.Documents().size(), 1u) << "the extension chose the template, whatever its case";
  EXPECT_TRUE(fax.Documents().empty());
  CDocument* document = list.Documents().front();
  EXPECT_EQ(document->GetTitle(), "kunden.lst");
  EXPECT_EQ(document->GetPathName(), customers);
  EXPECT_EQ(ActiveTitle(), "kunden.lst");
  EXPECT_NE(frame.DumpMenu().find("&Liste:"), std::string::npos) << "the child's menu is the frame's";
  EXPECT_EQ(app.RecentFiles().front(), customers);
  // The recent file is already in the profile right after the open, not first when the application
  // ends.
  EXPECT_EQ(app.GetProfileString("Recent File List", "File1"), customers);

  // The cast gives null both when the open fails and when another template made the document, so
  // one check covers both.
  auto* page = dynamic_cast<CFaxDoc*>(app.OpenDocumentFile(File("brief.fax", "FAX\nSeite 1\n").c_str()));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->content, "Seite 1") << "the document read its file";
  EXPECT_EQ(page->GetTitle(), "brief.fax");
  // The newest file comes first.
  EXPECT_EQ(app.RecentFiles(), (std::deque<std::string>{folder.File("brief.fax"), customers}));
  EXPECT_EQ(frame.Children().size(), 2u);
}

TEST_F(OpenDocumentTest, AFailedOpenReportsAndLeavesNoChildWindow) {
  struct Case {
    const char* name;
    std::string path;
    std::string box;
    int style;
  };
  const std::string not_a_page = File("notiz.fax", "Hallo\n");
  // Only the name is formed here; nothing is written, so the file does not exist.
  const std::string missing = folder.File("fehlt.lst");
  const std::string directory = folder.File("ordner.lst");
  // The folder's name ends in "lst" so that it gets as far as the list template and fails on being
  // read, not on its extension.
  std::filesystem::create_directory(directory);
  const Case cases[] = {
      {"a document that refuses its file says why", not_a_page, "Keine Faxseite", MB_OK},
      {"a file that cannot be read", missing, missing + "\nDas Dokument kann nicht geöffnet werden.",
       MB_OK | MB_ICONEXCLAMATION},
      {"a folder is no document", directory, directory + "\nDas Dokument kann nicht geöffnet werden.",
       MB_OK | MB_ICONEXCLAMATION},
  };
  for (const Case& c : cases) {
    testing::ScriptedResponder boxes;
    // One box is scripted for each case: a document that has explained its refusal is not followed
    // by the general message.
    boxes.ExpectBox(c.box, c.style, IDOK);
    EXPECT_EQ(app.OpenDocumentFile(c.path.c_str()), nullptr) << c.name;
    EXPECT_EQ(boxes.Pending(), 0u) << c.name;
    // Lets messages still waiting from the closing of the child window run before the windows are
    // counted.
    ProcessPendingMessages();
    EXPECT_TRUE(frame.Children().empty()) << c.name;
    EXPECT_TRUE(fax.Documents().empty() && list.Documents().empty()) << c.name;
    EXPECT_EQ(frame.MDIGetActive(), nullptr) << c.name;
    EXPECT_TRUE(app.RecentFiles().empty()) << c.name;
  }
  // The list template's failed opens must not leave its menu on the frame either.
  EXPECT_EQ(frame.DumpMenu().find("&Liste:"), std::string::npos) << "the frame keeps its own menu";
}

TEST_F(OpenDocumentTest, AFileOpenedAgainActivatesItsWindowAndAnUnknownKindTakesTheFirstTemplate) {
  CDocument* first = app.OpenDocumentFile(File("a.fax", "FAX\n").c_str());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(app.OpenDocumentFile(File("b.fax", "FAX\n").c_str()), nullptr);
  EXPECT_EQ(ActiveTitle(), "b.fax");
  // The path is spelled differently on purpose: comparing "/./a.fax" with "/a.fax" as text would
  // open a second document.
  EXPECT_EQ(app.OpenDocumentFile((folder.Path() + "/./a.fax").c_str()), first) << "the same file";
  EXPECT_EQ(frame.Children().size(), 2u);
  EXPECT_EQ(ActiveTitle(), "a.fax");
  // Were activating counted as an open, a.fax would have moved to the front.
  EXPECT_EQ(app.RecentFiles().front(), folder.File("b.fax")) << "activating is no new open";

  // The content has to start with "FAX" although the extension is unknown, because the first
  // template makes a CFaxDoc, which refuses anything else.
  CDocument* other = app.OpenDocumentFile(File("seite.txt", "FAX\n").c_str());
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->GetDocTemplate(), &fax) << "no template's extension: the first template";
  EXPECT_EQ(app.OpenDocumentFile(""), nullptr);
  EXPECT_EQ(app.OpenDocumentFile(nullptr), nullptr);
}

TEST_F(OpenDocumentTest, CancellingTheOpenDialogOpensNothing) {
  testing::ScriptedResponder boxes;
  boxes.ExpectFileDialog("Öffnen", "");
  frame.RouteCommand(57601);
  // Shows that the dialog did come up, so the lack of child windows is due to the cancel and not
  // to a command that went nowhere.
  EXPECT_EQ(boxes.Pending(), 0u);
  EXPECT_TRUE(frame.Children().empty());
}

}  // namespace
}  // namespace zt::ui
