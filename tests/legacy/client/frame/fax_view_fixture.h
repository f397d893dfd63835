// The fax view's tests: documents of the user seeded on the test server,
// the shown page compared with a stored one, the watch list's row opened
// as a person opens it, and the user program's call log.
#ifndef ZT_TESTS_LEGACY_CLIENT_FRAME_FAX_VIEW_FIXTURE_H
#define ZT_TESTS_LEGACY_CLIENT_FRAME_FAX_VIEW_FIXTURE_H

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/xdr/document_records.h"
#include "legacy/client/frame/doclist_view.h"
#include "legacy/client/shared/page_bitmap.h"
#include "platform/imaging/imaging.h"
#include "platform/ui/controls/tree_list.h"
#include "tests/legacy/client/frame/client_fixture.h"
#include "tests/legacy/client/shared/stored_pages.h"
#include "tests/legacy/client/toolbar/toolbar_input.h"

namespace ztclienttest {

using zt::client::testing::Compressed;
using zt::client::testing::Decompressed;
using zt::client::testing::StoredForm;
using zttest::Fault;
using zttest::HostState;
using zttest::StoredDocument;

inline constexpr const char* kFailure = "Fehler!\nEinige Operationen konnten nicht ausgefuehrt werden!";
inline constexpr const char* kMissingTemplate = "leer.cbm nicht gefunden";

// Procedures of the user program as the call log names them.
inline constexpr uint32_t kCopyDocument = 5;
inline constexpr uint32_t kDeskRecord = 18;
inline constexpr uint32_t kInformation = 20;
inline constexpr uint32_t kReadFlag = 42;
inline constexpr uint32_t kCheckLogin = 55;
inline constexpr uint32_t kPageBlock = 59;
inline constexpr uint32_t kReceivedBlock = 85;
inline constexpr uint32_t kDeskBlock = 86;
inline constexpr uint32_t kDeletePage = 15;
inline constexpr uint32_t kInsertPage = 38;
inline constexpr uint32_t kPutPageBlock = 60;

// The ink of a small page by its seed: no two pages alike.
inline bool InkOf(int seed, int x, int y) { return (x + y * seed) % 7 == 0 || x == seed; }
inline zttest::Bytes Page(int seed, int width = 64, int height = 40) {
  return Compressed(StoredForm(width, height, [seed](int x, int y) { return InkOf(seed, x, y); }));
}
// The block of ink an edit puts at the page's top left.
inline bool InEdit(int x, int y) { return x < 16 && y < 4; }
// The stored form of the page of that seed with the edit's ink.
inline zttest::Bytes EditedForm(int seed, int width = 64, int height = 40) {
  return StoredForm(width, height, [seed](int x, int y) { return InkOf(seed, x, y) || InEdit(x, y); });
}

class FaxViewTest : public ClientTest {
 protected:
  // A document of the user in the pot with these pages (code 0) and comment.
  int32_t Document(short pot, const std::vector<zttest::Bytes>& pages, const char* comment = "", bool fresh = false) {
    int32_t id = 0;
    With([&](HostState& h) {
      id = h.store.AddDocument(kUser, pot);
      StoredDocument& d = *h.store.Find(kUser, id);
      for (size_t i = 0; i < pages.size(); ++i) d.pages[{static_cast<short>(i + 1), 0}] = pages[i];
      std::strncpy(d.received.comment, comment, sizeof d.received.comment);
      std::strncpy(d.desk.comment, comment, sizeof d.desk.comment);
      std::strncpy(d.job.job.comment, comment, sizeof d.job.job.comment);
      d.read_flag = fresh;
    });
    return id;
  }
  CFaxView& View() { return *app_->m_pFaxView; }
  CFaxDoc& Doc() { return *View().GetDocument(); }
  const BITMAPHANDLE& Shown() { return *Doc().pBitmap; }
  bool PageShown() { return Doc().pBitmap && (Doc().pBitmap->Flags & zt::imaging::BITMAP_ALLOCATED); }
  std::string Title() { return Doc().GetTitle(); }
  // The stored page's pixel in the kit bitmap: the page is flipped and
  // inverted as it loads (its row y at the kit's row height - 1 - y, a bit
  // 0 where the stored page has ink); the paint turns both back.
  bool Ink(int x, int y) {
    const BITMAPHANDLE& b = Shown();
    const size_t row = static_cast<size_t>(b.Height - 1 - y);
    const unsigned char byte = b.Data[row * static_cast<size_t>(b.BytesPerLine) + static_cast<size_t>(x / 8)];
    return (byte & (0x80 >> (x % 8))) == 0;
  }
  // Whether the shown bitmap is exactly the stored page.
  bool ShowsPage(const zttest::Bytes& page) {
    const zttest::Bytes form = Decompressed(page.data(), page.size());
    if (form.size() < 8 || !PageShown()) return false;
    const int width = (form[0] << 24) | (form[1] << 16) | (form[2] << 8) | form[3];
    const int height = (form[4] << 24) | (form[5] << 16) | (form[6] << 8) | form[7];
    if (Shown().Width != width || Shown().Height != height) return false;
    const size_t row = static_cast<size_t>((width + 7) / 8);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const bool stored = (form[8 + static_cast<size_t>(y) * row + static_cast<size_t>(x / 8)] >> (x % 8)) & 1;
        if (Ink(x, y) != stored) return false;
      }
    return true;
  }
  // The watch list's first row opened by "&OK", as a person does.
  void OpenFromWatchList(std::int32_t pot, std::int32_t id, const char* comment) {
    CViewDoclist& list = *app_->m_pViewDoclist;
    DOCLIST_ENTRY entry{pot, id, {}};
    std::strncpy(entry.comment, comment, sizeof entry.comment);
    list.AddDocument(entry);
    const HWND tree = list.GetDlgItem(IDC_DOCLIST_TREE);
    zt::ui::testing::ClickListRow(tree, static_cast<int>(SftTree_WndProc(tree, SFTTREE_GETCOUNT, 0, 0)) - 1);
    zt::ui::testing::ClickWindow(list.GetDlgItem(IDC_DOCLIST_OK));
    ProcessPendingMessages();
  }
  // The user program's procedures called since the mark, of those asked.
  std::vector<uint32_t> CallsSince(size_t mark, const std::vector<uint32_t>& of) {
    std::vector<uint32_t> seen;
    With([&](HostState& h) {
      for (size_t i = mark; i < h.calls.size(); ++i)
        if (h.calls[i].program == "alpha" && std::find(of.begin(), of.end(), h.calls[i].procedure) != of.end())
          seen.push_back(h.calls[i].procedure);
    });
    return seen;
  }
  size_t CallMark() {
    size_t mark = 0;
    With([&](HostState& h) { mark = h.calls.size(); });
    return mark;
  }
  // The shown page edited as the editing commands edit it: the edit's ink
  // drawn into the kit bitmap, the page and the document marked changed.
  void EditShownPage() {
    BITMAPHANDLE& b = *Doc().pBitmap;
    for (int y = 0; y < b.Height; ++y)
      for (int x = 0; x < b.Width; ++x)
        if (InEdit(x, y))
          b.Data[static_cast<size_t>(b.Height - 1 - y) * static_cast<size_t>(b.BytesPerLine) +
                 static_cast<size_t>(x / 8)] &= static_cast<unsigned char>(~(0x80 >> (x % 8)));
    View().m_bPageChanged = 1;
    View().m_bDocChanged = 1;
  }
  // The server's page of the user's document (0: the working copy) in its
  // stored form, uncompressed; empty when there is none.
  zttest::Bytes ServerForm(int32_t id, short page, short code = 0) {
    zttest::Bytes stored;
    With([&](HostState& h) {
      if (StoredDocument* d = h.store.Find(kUser, id); d && d->pages.count({page, code}))
        stored = d->pages[{page, code}];
    });
    return stored.empty() ? stored : Decompressed(stored.data(), stored.size());
  }
  // The number of pages of the user's document; -1 when there is none.
  int ServerPages(int32_t id) {
    int pages = -1;
    With([&](HostState& h) {
      if (StoredDocument* d = h.store.Find(kUser, id)) pages = static_cast<int>(d->pages.size());
    });
    return pages;
  }
  // A command of the fax window's menu, the window active; false when the
  // item is missing or disabled.
  bool Command(const std::vector<std::string>& path) {
    ActivateFaxWindow();
    const bool chosen = Choose(path);
    ProcessPendingMessages();
    return chosen;
  }
  void Press(UINT indicator) {
    toolbar_testing::ClickButton(Frame().m_topDock, indicator);
    ProcessPendingMessages();
  }
};

}  // namespace ztclienttest

#endif
