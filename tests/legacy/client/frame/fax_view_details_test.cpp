// The fax view's commands on the open document's comment, log and common
// flag, and sending and forwarding it, as a person gives them
// from the menu, over real RPC to the test server.
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "legacy/client/frame/comment_dialog.h"
#include "legacy/client/frame/forward_dialog.h"
#include "legacy/client/frame/logfile_dialog.h"
#include "legacy/client/shared/send_select_dialog.h"
#include "platform/ui/dialog/sounds.h"
#include "platform/ui/qt_internal.h"
#include "tests/legacy/client/frame/fax_view_fixture.h"

namespace ztclienttest {
namespace {

constexpr uint32_t kPutPublic = 24;
constexpr const char* kDeskOnly = "Nur für Schreibtischdokument erlaubt";

const std::vector<std::string> kComment = {"&Bearbeiten", "K&ommentar"};
const std::vector<std::string> kLogExport = {"&Bearbeiten", "Log&buch exportieren..."};
const std::vector<std::string> kCommon = {"&Dokument", "A&llgemeines Dokument"};
const std::vector<std::string> kSend = {"&Dokument", "Sen&den..."};
const std::vector<std::string> kForward = {"&Dokument", "&Weiterleiten..."};

class FaxViewDetailsTest : public FaxViewTest {
 protected:
  std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
};

// The comment typed into the dialog is the server's, the title's and the
// watch list row's; Cancel changes nothing; a refused store keeps the
// dialog open.
TEST_F(FaxViewDetailsTest, TheCommentDialogStoresTheCommentOnTheServer) {
  const int32_t id = Document(zttest::kPotReceived, {Page(3)}, "Alt");
  LoggedIn();
  OpenFromWatchList(1, id, "Alt");
  Boxes().ExpectDialog(IDD_COMMENT, [this](HWND dialog) {
    const HWND text = GetDlgItem(dialog, IDC_COMMENT_TEXT);
    char shown[40] = {};
    GetWindowText(text, shown, sizeof shown);
    EXPECT_STREQ(shown, "Alt") << "the dialog starts from the title";
    // Centred over the fax window on the screen, not at the window's place
    // inside the frame.
    RECT mine;
    GetWindowRect(dialog, &mine);
    const QWidget* view = zt::ui::WidgetOfHandle(View().m_hWnd);
    const QPoint centre = view->mapToGlobal(view->rect().center());
    EXPECT_NEAR((mine.left + mine.right) / 2, centre.x(), 1);
    EXPECT_NEAR((mine.top + mine.bottom) / 2, centre.y(), 1);
    zt::ui::testing::ClickWindow(GetDlgItem(dialog, IDC_COMMENT_CANCEL));
  });
  ASSERT_TRUE(Command(kComment));
  EXPECT_EQ(Title(), "Eingang FaxNr: " + std::to_string(id) + " [1/1] 50% Alt");

  server().SetFault("alpha", 23, Fault::Refuse(0).Times(1));
  Boxes().ExpectDialog(IDD_COMMENT, [this](HWND dialog) {
    const HWND text = GetDlgItem(dialog, IDC_COMMENT_TEXT);
    SetWindowText(text, "");
    zt::ui::testing::TypeInto(text, "Rechnung April 2026");
    Boxes().ExpectBox(kFailure, MB_OK, IDOK);
    zt::ui::testing::ClickWindow(GetDlgItem(dialog, IDC_COMMENT_OK));
    EXPECT_TRUE(IsWindow(dialog)) << "the dialog stays after a refusal";
    zt::ui::testing::ClickWindow(GetDlgItem(dialog, IDC_COMMENT_OK));
  });
  ASSERT_TRUE(Command(kComment));
  EXPECT_EQ(Boxes().Pending(), 0u);
  std::string stored;
  With([&](HostState& h) { stored = h.store.Find(kUser, id)->received.comment; });
  EXPECT_EQ(stored, "Rechnung April 2026");
  EXPECT_EQ(Title(), "Eingang FaxNr: " + std::to_string(id) + " [1/1] 50% Rechnung April 2026");
  EXPECT_EQ(WatchListRows(app_->m_pViewDoclist->GetDlgItem(IDC_DOCLIST_TREE)),
            "Eingang|" + std::to_string(id) + "|Rechnung April 2026\n");
  EXPECT_EQ(bRPCSemaphore, 0);
}

// The log view shows the server's log of the open document.
TEST_F(FaxViewDetailsTest, TheLogViewShowsTheServersLog) {
  const int32_t id = Document(zttest::kPotReceived, {Page(3)}, "Protokoll");
  With([&](HostState& h) { h.store.Find(kUser, id)->log = {"10:00 empfangen", "10:05 gelesen"}; });
  LoggedIn();
  OpenFromWatchList(1, id, "Protokoll");
  Boxes().ExpectDialog(IDD_LOGFILE, [](HWND dialog) {
    char text[200] = {};
    GetWindowText(GetDlgItem(dialog, IDC_LOGFILE_TEXT), text, sizeof text);
    EXPECT_STREQ(text, "10:00 empfangen\r\n10:05 gelesen\r\n");
    zt::ui::testing::ClickWindow(GetDlgItem(dialog, IDOK));
  });
  ASSERT_TRUE(Command({"&Bearbeiten", "Lo&gbuch ansehen..."}));
  EXPECT_EQ(Boxes().Pending(), 0u);
}

// The export writes exactly the server's log into the chosen file; no log
// shows its message and writes no file; an unwritable path its message.
TEST_F(FaxViewDetailsTest, TheLogExportWritesTheServersLogText) {
  const std::string folder = windir_.File("export");
  // A folder where the file should be: it cannot be opened for writing.
  std::filesystem::create_directories(folder + "/ordner");
  const struct {
    const char* what;
    std::vector<std::string> log;
    std::string path;
    const char* box;
    const char* written;  // null: no file
  } cases[] = {
      {"log", {"10:00 empfangen", "10:05 gelesen"}, folder + "/log.txt", nullptr, "10:00 empfangen\n10:05 gelesen\n"},
      {"no log", {}, folder + "/leer.txt", "Kein Eintrag vorhanden!", nullptr},
      {"unwritable", {"eine Zeile"}, folder + "/ordner", "Fehler Datei öffnen", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t id = Document(zttest::kPotReceived, {Page(3)}, "Protokoll");
    With([&](HostState& h) { h.store.Find(kUser, id)->log = c.log; });
    LoggedIn();
    OpenFromWatchList(1, id, "Protokoll");
    Boxes().ExpectFileDialog("Logbuch exportieren", c.path);
    if (c.box) Boxes().ExpectBox(c.box, MB_OK, IDOK);
    ASSERT_TRUE(Command(kLogExport));
    EXPECT_EQ(Boxes().Pending(), 0u);
    const zt::ui::FileNameRequest& asked = Boxes().FileDialogsShown().back();
    EXPECT_TRUE(asked.save);
    EXPECT_EQ(asked.file_name, "Protocol.txt");
    EXPECT_EQ(asked.initial_dir, ".");
    EXPECT_EQ(asked.filters, (std::vector<std::pair<std::string, std::string>>{{"Text Files (*.txt)", "*.txt"}}));
    if (c.written)
      EXPECT_EQ(Read(c.path), c.written);
    else
      EXPECT_FALSE(std::filesystem::is_regular_file(c.path));
    EXPECT_EQ(bRPCSemaphore, 0);
    EXPECT_EQ(CloseNormally(), 0);
  }
}

// The common flag toggles on the server for the user's own desk document;
// a refusal keeps it; any other document is refused at once.
TEST_F(FaxViewDetailsTest, TheCommonFlagTogglesForTheUsersOwnDeskDocument) {
  const int32_t desk = Document(zttest::kPotDesk, {Page(3)}, "Tisch");
  const int32_t received = Document(zttest::kPotReceived, {Page(4)}, "Eingang");
  LoggedIn();
  OpenFromWatchList(2, desk, "Tisch");
  auto common = [&] {
    bool is_public = false;
    With([&](HostState& h) { is_public = h.store.Find(kUser, desk)->is_public; });
    return is_public;
  };
  ASSERT_TRUE(Command(kCommon));
  EXPECT_TRUE(common());
  EXPECT_EQ(View().m_bPublic, 1);
  server().SetFault("alpha", kPutPublic, Fault::Refuse(0).Times(1));
  Boxes().ExpectBox(kFailure, MB_OK, IDOK);
  ASSERT_TRUE(Command(kCommon));
  EXPECT_TRUE(common()) << "the refusal keeps the flag";
  EXPECT_EQ(View().m_bPublic, 1);
  ASSERT_TRUE(Command(kCommon));
  EXPECT_FALSE(common());
  EXPECT_EQ(View().m_bPublic, 0);

  OpenFromWatchList(1, received, "Eingang");
  const size_t mark = CallMark();
  // The item is disabled there; the command, as its keys would send it,
  // refuses.
  EXPECT_FALSE(Command(kCommon));
  Boxes().ExpectBox(kDeskOnly, MB_OK, IDOK);
  View().SendMessage(WM_COMMAND, ID_COMMON_DOCUMENT, 0);
  EXPECT_EQ(Boxes().Pending(), 0u);
  EXPECT_TRUE(CallsSince(mark, {kPutPublic}).empty());
  EXPECT_EQ(bRPCSemaphore, 0);
}

// Send takes desk documents only and forward needs a document of any pot;
// past their checks each opens its dialog.
TEST_F(FaxViewDetailsTest, SendAndForwardCheckTheDocumentFirst) {
  const int32_t received = Document(zttest::kPotReceived, {Page(4)}, "Eingang");
  const int32_t desk = Document(zttest::kPotDesk, {Page(3)}, "Tisch");
  LoggedIn();
  const struct {
    const char* what;
    std::function<void()> open;
    const std::vector<std::string>* menu;
    const char* box;
  } cases[] = {
      {"forward without a document", [] {}, &kForward, "Kein Dokument ausgewählt"},
      {"send of a received document", [&] { OpenFromWatchList(1, received, "Eingang"); }, &kSend, kDeskOnly},
      {"forward of a received document", [] {}, &kForward, nullptr},
      {"send of a desk document", [&] { OpenFromWatchList(2, desk, "Tisch"); }, &kSend, nullptr},
      {"forward of a desk document", [] {}, &kForward, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.open();
    TakeMessageBeeps();
    if (c.box) Boxes().ExpectBox(c.box, MB_OK, IDOK);
    // Where the check refuses, the item is disabled: the command is sent as
    // its keys would send it.
    if (c.box) {
      EXPECT_FALSE(Command(*c.menu));
      View().SendMessage(WM_COMMAND, c.menu == &kSend ? ID_DOC_SEND : ID_DOC_FORWARD, 0);
    } else {
      const bool send = c.menu == &kSend;
      Boxes().ExpectDialog(send ? IDD_SEND_SELECT : IDD_FORWARD, [send](HWND dialog) {
        EXPECT_EQ(bRPCSemaphore, 1) << "the dialog runs under the busy flag";
        zt::ui::testing::ClickWindow(GetDlgItem(dialog, send ? IDC_SEND_CANCEL : IDC_FORWARD_CANCEL));
      });
      ASSERT_TRUE(Command(*c.menu));
    }
    EXPECT_EQ(Boxes().Pending(), 0u);
    EXPECT_TRUE(TakeMessageBeeps().empty());
    EXPECT_EQ(bRPCSemaphore, 0);
  }
}

// Changes of a desk document are offered for saving before it is sent:
// Cancel stops, No sends the stored version, Yes saves it first and sends
// the saved one.
TEST_F(FaxViewDetailsTest, SendingAnEditedDocumentAsksWhetherToSaveIt) {
  const zttest::Bytes stored = Decompressed(Page(3).data(), Page(3).size());
  const zttest::Bytes edited = EditedForm(3);
  const struct {
    int answer;
    bool handed_on;
    const zttest::Bytes* document;
  } cases[] = {{IDCANCEL, false, &stored}, {IDNO, true, &stored}, {IDYES, true, &edited}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    const int32_t desk = Document(zttest::kPotDesk, {Page(3)}, "Tisch");
    LoggedIn();
    OpenFromWatchList(2, desk, "Tisch");
    EditShownPage();
    With([](HostState& h) { h.store.send_orders.clear(); });
    Boxes().ExpectBox("Dokument speichern?", MB_YESNOCANCEL, c.answer);
    if (c.handed_on)
      Boxes().ExpectDialog(IDD_SEND_SELECT, [](HWND dialog) {
        char comment[40] = {};
        GetWindowText(GetDlgItem(dialog, IDC_SEND_COMMENT), comment, sizeof comment);
        EXPECT_STREQ(comment, "Tisch") << "the document's comment to start from";
        zt::ui::testing::TypeInto(GetDlgItem(dialog, IDC_SEND_NUMBER), "0891");
        zt::ui::testing::ClickWindow(GetDlgItem(dialog, IDC_SEND_ADD));
        zt::ui::testing::ClickWindow(GetDlgItem(dialog, IDC_SEND_SEND));
      });
    ASSERT_TRUE(Command(kSend));
    EXPECT_EQ(Boxes().Pending(), 0u);
    std::vector<int32_t> jobs;
    With([&](HostState& h) {
      for (const zttest::SendOrder& o : h.store.send_orders) jobs.push_back(o.job.job.faxid);
    });
    ASSERT_EQ(jobs.size(), c.handed_on ? 1u : 0u);
    if (c.handed_on) {
      EXPECT_EQ(ServerForm(jobs[0], 1), *c.document) << "the job's page";
    }
    EXPECT_EQ(ServerForm(desk, 1), *c.document);
    EXPECT_EQ(View().m_bDocChanged, c.answer == IDYES ? 0 : 1);
    EXPECT_EQ(bRPCSemaphore, 0);
    if (c.answer != IDYES) Boxes().ExpectBox("Dokument speichern?", MB_YESNOCANCEL, IDNO);
    EXPECT_EQ(CloseNormally(), 0);
  }
}

}  // namespace
}  // namespace ztclienttest
