// File and font dialogs through the responder with the checks of their
// flags, help requests, cursors and the colours and fonts of controls.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ui/program.h"
#include "platform/ui/dialog/common_dialogs.h"
#include "platform/ui/dialog/cursors.h"
#include "platform/ui/dialog/modules.h"
#include "platform/ui/dialog/testing/dialog_input.h"
#include "tests/platform/base/scratch_folder.h"

namespace zt::ui {
namespace {

using testing::PressKeyIn;

// A failing getcwd, for instance with a path longer than the buffer, gives an empty string.
std::string CurrentDirectory() {
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) ? buffer : "";
}

// Each test gets its own scratch folder holding the one file vorhanden.txt, so the answers can
// name a file that exists and others that don't. After each test the fixture checks that the
// working directory is where it was.
class CommonDialogsTest : public testing::DialogsTest {
 protected:
  void SetUp() override {
    testing::DialogsTest::SetUp();
    folder = scratch.path().string();
    WriteFileBytes(scratch.PathOf("vorhanden.txt"), "x");
    start_dir = CurrentDirectory();
  }
  void TearDown() override {
    EXPECT_EQ(CurrentDirectory(), start_dir) << "the current directory is never changed";
    testing::DialogsTest::TearDown();
  }
  // Made together with the fixture, so its path is already there when SetUp writes the file into
  // it.
  ScratchDir scratch{"zt_filedialog"};
  std::string folder;
  std::string start_dir;
};

// Names and patterns alternate, each ended by a zero, and an empty string ends the list. The
// written \0 at the end and the literal's own terminator make up that double zero.
const char kFilter[] = "Text\0*.txt\0Alle Dateien\0*.*\0";

TEST_F(CommonDialogsTest, FileDialogAnswersMeetTheFlagsAsAPersonsChoiceWould) {
  // This lies outside the scratch folder, and the folder itself must not exist: OFN_PATHMUSTEXIST
  // looks at the folder and the message names it.
  const std::string missing_folder = "/nicht/da/brief.txt";
  struct Case {
    const char* what;
    bool save;
    DWORD flags;
    // Queues the answers and message boxes in the order they will be asked for. It gets the folder
    // as an argument because the path is known only at run time.
    std::function<void(testing::ScriptedResponder&, const std::string&)> script;
    BOOL result;
    std::string path;  // relative to the folder
  } cases[] = {
      {"a missing path is refused, then cancel", false, OFN_PATHMUSTEXIST,
       [&](testing::ScriptedResponder& boxes, const std::string&) {
         // A refused answer brings the file dialog up again after the box, so the script needs a
         // further answer. An empty name stands for cancel.
         boxes.ExpectFileDialog("Wählen", missing_folder)
             .ExpectBox("/nicht/da\nDer Pfad existiert nicht.\nÜberprüfen Sie den Pfad, und versuchen Sie es erneut.",
                        MB_OK | MB_ICONEXCLAMATION, IDOK)
             .ExpectFileDialog("Wählen", "");
       },
       FALSE, ""},
      {"a missing file is refused, then an existing one is taken", false, OFN_FILEMUSTEXIST,
       [](testing::ScriptedResponder& boxes, const std::string& dir) {
         // The box names only the file, not the folder. The last argument of the second answer is
         // the filter the person leaves chosen.
         boxes.ExpectFileDialog("Wählen", dir + "/fehlt.txt")
             .ExpectBox("fehlt.txt\nDie Datei wurde nicht gefunden.\nÜberprüfen Sie den Dateinamen, und versuchen Sie es "
                        "erneut.",
                        MB_OK | MB_ICONEXCLAMATION, IDOK)
             .ExpectFileDialog("Wählen", dir + "/vorhanden.txt", 1);
       },
       TRUE, "/vorhanden.txt"},
      {"overwrite answered Yes", true, OFN_OVERWRITEPROMPT,
       [](testing::ScriptedResponder& boxes, const std::string& dir) {
         boxes.ExpectFileDialog("Wählen", dir + "/vorhanden.txt", 1)
             .ExpectBox("vorhanden.txt ist bereits vorhanden.\nMöchten Sie die Datei ersetzen?",
                        MB_YESNO | MB_ICONEXCLAMATION, IDYES);
       },
       TRUE, "/vorhanden.txt"},
      {"overwrite answered No, then a new name", true, OFN_OVERWRITEPROMPT,
       [](testing::ScriptedResponder& boxes, const std::string& dir) {
         // After No the dialog comes back. The new name "neu" has no extension and gets "txt" from
         // lpstrDefExt, and as no neu.txt exists there is no second question.
         boxes.ExpectFileDialog("Wählen", dir + "/vorhanden.txt")
             .ExpectBox("vorhanden.txt ist bereits vorhanden.\nMöchten Sie die Datei ersetzen?",
                        MB_YESNO | MB_ICONEXCLAMATION, IDNO)
             .ExpectFileDialog("Wählen", dir + "/neu", 1);
       },
       TRUE, "/neu.txt"},
      {"an existing file without overwrite-prompt is taken", true, 0,
       [](testing::ScriptedResponder& boxes, const std::string& dir) {
         // No box is scripted: without OFN_OVERWRITEPROMPT the existing file must be taken without
         // a question.
         boxes.ExpectFileDialog("Wählen", dir + "/vorhanden.txt", 1);
       },
       TRUE, "/vorhanden.txt"},
      {"cancel", false, OFN_FILEMUSTEXIST,
       [](testing::ScriptedResponder& boxes, const std::string&) { boxes.ExpectFileDialog("Wählen", ""); }, FALSE, ""},
  };
  for (const Case& c : cases) {
    // The buffers are filled afresh for each case, so "start.txt" can prove afterwards that a
    // cancel wrote nothing into them.
    char file[260] = "start.txt";
    char title[64] = "";
    OPENFILENAME ofn;
    ofn.lpstrFilter = kFilter;
    // Starts at the second filter, so that the 1 that comes back after a choice can't be a value
    // merely left alone.
    ofn.nFilterIndex = 2;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrFileTitle = title;
    ofn.nMaxFileTitle = sizeof title;
    ofn.lpstrInitialDir = folder.c_str();
    ofn.lpstrTitle = "Wählen";
    ofn.lpstrDefExt = "txt";
    ofn.Flags = c.flags | OFN_HIDEREADONLY;
    // The script must run before the dialog, which takes its answers from the queue while it is
    // open.
    c.script(Boxes(), folder);
    const BOOL result = c.save ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn);
    EXPECT_EQ(result, c.result) << c.what;
    // The error is 0 after a cancel as well, which tells a person's cancel apart from a failed
    // call.
    EXPECT_EQ(CommDlgExtendedError(), 0u) << c.what;
    if (!c.result) {
      EXPECT_STREQ(file, "start.txt") << c.what;
      EXPECT_EQ(ofn.nFilterIndex, 2u) << c.what;
      continue;
    }
    EXPECT_EQ(file, folder + c.path) << c.what;
    // The path in the table starts with a slash, which substr(1) drops: "/neu.txt" gives the title
    // "neu.txt".
    EXPECT_EQ(title, c.path.substr(1)) << c.what;
    EXPECT_EQ(ofn.nFilterIndex, 1u) << "the filter chosen comes back: " << c.what;
  }
  ASSERT_FALSE(Boxes().FileDialogsShown().empty());
  // The first dialog shown belongs to the first case, an open dialog, so save is false and the
  // index is the 2 passed in rather than the 1 chosen in later cases.
  const FileNameRequest& asked = Boxes().FileDialogsShown().front();
  EXPECT_EQ(asked.filters, (std::vector<std::pair<std::string, std::string>>{{"Text", "*.txt"}, {"Alle Dateien", "*.*"}}));
  EXPECT_EQ(asked.filter_index, 2);
  EXPECT_EQ(asked.file_name, "start.txt");
  EXPECT_EQ(asked.initial_dir, folder);
  EXPECT_EQ(asked.save, false);
}

TEST_F(CommonDialogsTest, APathLongerThanTheBuffersIsRefusedAndTheBufferStaysTerminated) {
  // Eight bytes hold 7 characters and the terminator, far fewer than the chosen path has.
  char file[8] = "a.txt";
  OPENFILENAME ofn;
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrTitle = "Wählen";
  Boxes().ExpectFileDialog("Wählen", folder + "/vorhanden.txt");
  EXPECT_FALSE(GetOpenFileName(&ofn));
  // The call returns FALSE as for a cancel; only this error says that the buffer was too small.
  EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
  // The old "a.txt" is gone and no part of the new path is left, so a caller that ignores the
  // result gets no wrong file name.
  EXPECT_STREQ(file, "");
}

TEST_F(CommonDialogsTest, TheFrameworksFileDialogTakesItsFilterWithBars) {
  // FALSE asks for a save dialog. In the filter a bar stands where OPENFILENAME has a zero, and
  // two bars end the list.
  CFileDialog dialog(FALSE, "tbk", "buch", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     "Telefonbuch (*.tbk)|*.tbk|Alle Dateien (*.*)|*.*||");
  // The members of m_ofn may still be set between the constructor and DoModal, which hands them
  // on.
  dialog.m_ofn.lpstrInitialDir = folder.c_str();
  dialog.m_ofn.lpstrTitle = "Export";
  // The answer has neither folder nor extension: the folder comes from lpstrInitialDir and ".tbk"
  // from the default extension, which gives the full path checked below.
  Boxes().ExpectFileDialog("Export", "buch");
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.GetPathName(), folder + "/buch.tbk");
  EXPECT_EQ(dialog.GetFileName(), "buch.tbk");
  EXPECT_EQ(dialog.GetFileExt(), "tbk");
  // The title is the file name without its extension.
  EXPECT_EQ(dialog.GetFileTitle(), "buch");
  EXPECT_EQ(Boxes().FileDialogsShown().back().filters.size(), 2u);
  EXPECT_TRUE(Boxes().FileDialogsShown().back().save);
}

TEST_F(CommonDialogsTest, TheFontDialogStartsFromADescriptionAndGivesOneBack) {
  LOGFONT start;
  start.lfHeight = -13;
  start.lfWeight = FW_NORMAL;
  std::strcpy(start.lfFaceName, "Courier");
  FontChoice answer;
  // Longer than lfFaceName on purpose, and in plain ASCII, so cutting it to LF_FACESIZE - 1 = 31
  // bytes can't split a character.
  answer.face = "A face whose name is far longer than the thirty-two bytes of the field";
  answer.height = -16;
  answer.weight = FW_BOLD;
  CFontDialog screen(&start, CF_SCREENFONTS);
  // The second argument goes with the flag of the dialog: false with CF_SCREENFONTS here, true
  // with CF_TTONLY below.
  Boxes().ExpectFontDialog(answer, false);
  ASSERT_EQ(screen.DoModal(), IDOK);
  LOGFONT chosen;
  screen.GetCurrentFont(&chosen);
  EXPECT_EQ(chosen.lfHeight, -16);
  EXPECT_EQ(chosen.lfWeight, FW_BOLD);
  EXPECT_EQ(std::string(chosen.lfFaceName), answer.face.substr(0, LF_FACESIZE - 1)) << "cut to its field, terminated";

  CFontDialog scalable(&start, CF_TTONLY);
  // An empty FontChoice plays the person's cancel.
  Boxes().ExpectFontDialog(FontChoice{}, true);
  EXPECT_EQ(scalable.DoModal(), IDCANCEL);
  // The description still holds the long name from the first dialog, so finding "Courier" shows
  // that it was written again from the start font.
  scalable.GetCurrentFont(&chosen);
  EXPECT_STREQ(chosen.lfFaceName, "Courier") << "a cancel changes nothing";
}

// A plain dialog that paints its first label and gives its edit a font.
HBRUSH g_label_brush = nullptr;
// For WM_CTLCOLORSTATIC wparam is the device context and lparam the control. A brush as the result
// colours that control; the FALSE at the end leaves the other labels as they are.
INT_PTR CALLBACK_ColourProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_CTLCOLORSTATIC && GetDlgCtrlID(reinterpret_cast<HWND>(lparam)) == 1000) {
    SetTextColor(reinterpret_cast<HDC>(wparam), RGB(255, 0, 0));
    return reinterpret_cast<INT_PTR>(g_label_brush);
  }
  if (msg == WM_COMMAND && (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL)) {
    EndDialog(dialog, LOWORD(wparam));
    return TRUE;
  }
  return FALSE;
}

TEST_F(CommonDialogsTest, AColourHandlersBrushPaintsTheControlAndFontsReachControls) {
  // The brush must exist before the dialog asks for it, and it is deleted only after the dialog is
  // gone.
  g_label_brush = CreateSolidBrush(RGB(0, 0, 128));
  HWND dialog = CreateDialog(nullptr, 100, nullptr, &CALLBACK_ColourProc);
  const std::string dump = DumpDialog(dialog);
  // The bytes CC B2 are the combining low line, which underlines the letter before it, the access
  // key. The literal is split there because the "a" that follows is a hex digit and would be read
  // as part of the escape.
  EXPECT_NE(dump.find("Static 1000 \"N\xCC\xB2" "ame:\" background=#000080 text=#ff0000\n"), std::string::npos) << dump;
  // The line ends right after the caption, so the second label has no colours of its own.
  EXPECT_NE(dump.find("Static 1002 \"B\xCC\xB2" "emerkung:\"\n"), std::string::npos) << dump;
  LOGFONT description;
  description.lfHeight = -20;
  std::strcpy(description.lfFaceName, "DejaVu Sans Mono");
  HFONT font = CreateFontIndirect(&description);
  SendDlgItemMessage(dialog, 1001, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  // The control gives back the very handle it was sent and does not own it: the font outlives the
  // window and is deleted by the test, once.
  EXPECT_EQ(SendDlgItemMessage(dialog, 1001, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
  LOGFONT back;
  ASSERT_TRUE(GetFontDescription(font, &back));
  EXPECT_EQ(back.lfHeight, -20);
  DestroyWindow(dialog);
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_FALSE(DeleteObject(font));
  EXPECT_TRUE(DeleteObject(g_label_brush));
}

// Has no handlers of its own, so F1 and Enter are dealt with by CDialog.
class CHelpedDialog : public CDialog {
 public:
  CHelpedDialog() : CDialog(102) {}
};

TEST_F(CommonDialogsTest, HelpRequestsAreRecordedWithTheirTopic) {
  // The help file belongs to the whole program, so it is cleared at the end and later tests don't
  // find it set.
  App().HelpFile = "zentra.hlp";
  // Drops the requests recorded so far, so that the count of 2 below covers this test alone.
  TakeHelpRequests();
  CHelpedDialog dialog;
  Boxes().ExpectDialog(102, [](HWND hwnd) {
    PressKeyIn(GetDlgItem(hwnd, 1200), VK_F1);
    PressKeyIn(hwnd, VK_RETURN);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  WinHelp(nullptr, "zentra.hlp", HELP_CONTEXT, 2450);
  const std::vector<HelpRequest> asked = TakeHelpRequests();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].file, "zentra.hlp");
  EXPECT_EQ(asked[0].command, HELP_CONTEXT);
  // The topic is that of the dialog, its id 102 added to the base, although F1 was pressed in the
  // edit 1200.
  EXPECT_EQ(asked[0].data, HID_BASE_RESOURCE + 102);
  EXPECT_EQ(asked[1].data, 2450u);
  App().HelpFile.clear();
}

TEST_F(CommonDialogsTest, TheWaitCursorIsCountedAndThePreviousCursorComesBack) {
  HCURSOR pen = LoadCursor(AfxGetInstanceHandle(), 300);
  ASSERT_NE(pen, nullptr) << "the resource cursor";
  // The program has a cursor 300 but no 301, and an id unknown to the system gives null as well.
  EXPECT_EQ(LoadCursor(AfxGetInstanceHandle(), 301), nullptr);
  EXPECT_EQ(LoadCursor(nullptr, 4711), nullptr);
  HCURSOR wait = LoadCursor(nullptr, IDC_WAIT);
  TakeCursorHistory();
  // SetCursor returns the cursor shown before; it is put back at the end for the tests that
  // follow.
  HCURSOR before = SetCursor(pen);
  // The count goes 1, 2 and back to 1, so the wait cursor stays. The next end brings it to 0 and
  // the pen back, and the surplus end leaves it at 0 instead of taking it to -1.
  BeginWaitCursor();
  BeginWaitCursor();
  EndWaitCursor();
  EXPECT_EQ(GetCursor(), wait) << "one begin is still open";
  EndWaitCursor();
  EndWaitCursor();  // one too many: nothing
  EXPECT_EQ(GetCursor(), pen);
  EXPECT_EQ(WaitCursorCount(), 0);
  // Three entries for six calls after the start: the second begin, the first end and the surplus
  // end change no cursor.
  EXPECT_EQ(TakeCursorHistory(), (std::vector<HCURSOR>{pen, wait, pen}));
  SetCursor(before);
}

}  // namespace
}  // namespace zt::ui
