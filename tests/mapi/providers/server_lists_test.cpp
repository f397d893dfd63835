// The drop-down tables of the server's users, groups and printers, over
// real RPC against the test server; and the telebooks' table of a logon.
#include "mapi/providers/server_lists.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/catalog/lang.h"
#include "mapi/providers/provider_tags.h"
#include "platform/mapi/property_tags.h"
#include "tests/mapi/providers/provider_base_fixture.h"
#include "tests/mapi/providers/session_fixture.h"

namespace zttest {
namespace {

// A field filled to its width, without a terminator.
template <size_t N>
void Fill(char (&field)[N], char c) {
  // Overwrites the terminator too, so code that reads the field as a C string without a limit
  // would run on into what follows it.
  std::memset(field, c, N);
}

// Prepares a catalog, a server with users, groups and printers, and a logged-in session. A test
// builds a table into view_ and reads it back with Rows(); TearDown releases what is left.
class ServerListsTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    folder_ = MakeScratchDir("server_lists");
    const std::string catalog = (folder_ / "ztmapi32.apd").string();
    // LangLoad takes a path, so the catalog has to be on disk before it can be loaded.
    WriteFileBytes(catalog, kCatalog);
    ASSERT_EQ(LangLoad(catalog.c_str()), 0);
    // The comments are chosen so that the order by display name differs from the order by key:
    // CARL has to come before BERT.
    server().WithHost(kHost, [](HostState& h) {
      SetText(h.AddUser("BERT", "x").master.Comment, "Bert Brandt");
      SetText(h.AddUser("CARL", "x").master.Comment, "Anna Adler");
      // Stored under "WIDE", but the name field is then overwritten, so the client sees a user
      // name made of W only.
      UserAccount& wide = h.AddUser("WIDE", "x");
      Fill(wide.master.UserName, 'W');
      Fill(wide.master.HostName, 'h');
      Fill(wide.master.Comment, 'z');
      for (const auto& [id, name] : {std::pair{"VERKAUF", "Vertrieb"}, {"TECHNIK", "Entwicklung"}}) {
        ts_o_group& group = h.store.groups[id];
        SetText(group.name, id);
        SetText(group.comment, name);
      }
      // The same for a group: the expected row has ten V and a terminator as its key, and 30
      // characters of name.
      ts_o_group& full = h.store.groups["VOLL"];
      Fill(full.name, 'V');
      Fill(full.comment, 'y');
      for (const auto& [id, name] : {std::pair{"LASER", "Laser 2. Stock"}, {"FARBE", "Farbdrucker"}}) {
        ts_o_printer& printer = h.store.printers[id];
        SetText(printer.name, id);
        SetText(printer.comment, name);
      }
    });
    session_.reset(Login());
    ASSERT_NE(session_, nullptr);
  }
  void TearDown() override {
    // The pointer is null if a test failed before it built a table. The table goes before the
    // session it was built from.
    if (view_) view_->Release();
    session_.reset();
    LangLoad("");
    RemoveScratchDir(folder_);
    SessionTest::TearDown();
  }
  // (key, display name) of every row in the view's order.
  std::vector<std::pair<std::string, std::string>> Rows(ULONG keyTag) {
    std::vector<std::pair<std::string, std::string>> out;
    LPSRowSet rows = nullptr;
    // The order of the tags fixes the order of the values: v[0] is the key, v[1] the display name.
    // The sized array is a type of its own with the same layout, hence the cast below.
    SizedSPropTagArray(2, columns) = {2, {keyTag, PR_DISPLAY_NAME}};
    // No restriction and no sort order are passed, so the rows come in the order the builder gave
    // them; 0 sets no limit on their number.
    EXPECT_EQ(HrQueryAllRows(view_, reinterpret_cast<LPSPropTagArray>(&columns), nullptr, nullptr, 0, &rows), S_OK);
    // A failed EXPECT doesn't stop the function, so rows may still be null here.
    for (ULONG i = 0; rows && i < rows->cRows; ++i) {
      const SPropValue* v = rows->aRow[i].lpProps;
      // The key is binary with zero bytes inside, so its length comes from cb and not from a
      // terminator. Both values are copied, as FreeProws ends the life of the originals.
      out.emplace_back(std::string(reinterpret_cast<char*>(v[0].Value.bin.lpb), v[0].Value.bin.cb), v[1].Value.lpszA);
    }
    FreeProws(rows);
    return out;
  }
  // Builds the expected key: zero bytes up to size, the id at 0 and the host at hostAt.
  // Key("ANNA", 47, 11, kHost) has the 4 letters, 7 zero bytes, then the host from byte 11. The
  // replaced ranges are as long as the new text, so the size stays the same.
  static std::string Key(std::string id, size_t size, size_t hostAt = 0, std::string host = "") {
    std::string key(size, '\0');
    key.replace(0, id.size(), id);
    if (!host.empty()) key.replace(hostAt, host.size(), host);
    return key;
  }

  std::filesystem::path folder_;
  SessionPtr session_;
  // Owned by the fixture, which releases one table only; a test that builds a second has to
  // release the first itself.
  LPMAPITABLE view_ = nullptr;
};

TEST_F(ServerListsTest, UsersSortedByNameWithTheirHomeServerAndTheNoEntryRowFirst) {
  ASSERT_EQ(BuildUserTable(session_.get(), &view_, TRUE, PR_ZT_USER_KEY), S_OK);
  // Fields filled to their width reach the client cut to their width - 1.
  const std::string wideName = std::string(30, 'z') + " (at " + std::string(35, 'h') + ")";
  // A user's key has 47 bytes, 11 for the name and 36 for the host, each with its terminator. A
  // user without a comment shows the key in place of a name.
  EXPECT_EQ(Rows(PR_ZT_USER_KEY),
            (std::vector<std::pair<std::string, std::string>>{
                {std::string(47, '\0'), "(- keiner -)"},
                {Key("ANNA", 47, 11, kHost), std::string("(empty, key ANNA:") + kHost + ")"},
                {Key("CARL", 47, 11, kHost), std::string("Anna Adler (at ") + kHost + ")"},
                {Key("BERT", 47, 11, kHost), std::string("Bert Brandt (at ") + kHost + ")"},
                {std::string(10, 'W') + '\0' + std::string(35, 'h') + '\0', wideName},
            }));
}

TEST_F(ServerListsTest, TheUserKeyTagIsTheCallersAndTheNoEntryRowIsLeftOut) {
  // The low half 0x0102 is PT_BINARY, which Rows() relies on when it reads the value as bytes; the
  // property id is 0x6650.
  constexpr ULONG kOtherKey = 0x66500102;
  ASSERT_EQ(BuildUserTable(session_.get(), &view_, FALSE, kOtherKey), S_OK);
  const auto rows = Rows(kOtherKey);
  // Four users: ANNA, BERT, CARL and WIDE. An ASSERT, since front() on an empty vector is
  // undefined.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows.front().second, std::string("(empty, key ANNA:") + kHost + ")");
}

TEST_F(ServerListsTest, GroupsAndPrintersWithAndWithoutTheNoEntryRow) {
  ASSERT_EQ(BuildGroupTable(session_.get(), &view_, TRUE), S_OK);
  // These keys hold only the id in 11 bytes, with no host part as in the users' keys.
  EXPECT_EQ(Rows(PR_ZT_GROUP_KEY), (std::vector<std::pair<std::string, std::string>>{
                                       {std::string(11, '\0'), "(- keiner -)"},
                                       {Key("TECHNIK", 11), "Entwicklung"},
                                       {Key("VERKAUF", 11), "Vertrieb"},
                                       {std::string(10, 'V') + '\0', std::string(30, 'y')},
                                   }));
  // Set to null after the release, so that TearDown doesn't release the table a second time if the
  // next build fails early.
  view_->Release();
  view_ = nullptr;
  ASSERT_EQ(BuildPrinterTable(session_.get(), &view_, FALSE), S_OK);
  EXPECT_EQ(Rows(PR_ZT_PRINTER_KEY), (std::vector<std::pair<std::string, std::string>>{
                                         {Key("FARBE", 11), "Farbdrucker"},
                                         {Key("LASER", 11), "Laser 2. Stock"},
                                     }));
}

TEST_F(ServerListsTest, AServerFailureGivesANetworkErrorAndNoTable) {
  // The builders differ in their parameters, so lambdas without captures bring them to one
  // function pointer type. The last member is the call's name that has to appear in the trace.
  const struct {
    uint32_t procedure;
    HRESULT (*build)(CSession*, LPMAPITABLE*);
    const char* traced;
  } cases[] = {
      {101, [](CSession* s, LPMAPITABLE* v) { return BuildUserTable(s, v, TRUE, PR_ZT_USER_KEY); },
       "a_get_system_userlist_1"},
      {33, [](CSession* s, LPMAPITABLE* v) { return BuildGroupTable(s, v, TRUE); }, "a_get_groups_1"},
      {103, [](CSession* s, LPMAPITABLE* v) { return BuildPrinterTable(s, v, FALSE); }, "a_get_printer_ll_1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.traced);
    // Both failures are set anew for each case and dropped at its end, so the next case starts
    // with a server that answers.
    server().SetFault("alpha", c.procedure, Fault::SystemError());
    server().SetFault("alpha", 32, Fault::SystemError());
    // Capture and trace level have to be in place before the build, which is when the failing call
    // is traced.
    DebugOutputStartCapture();
    TraceSetLevel(TRACE_DEBUG);
    // Points at itself to be anything but null, so the check below proves that the builder cleared
    // it.
    LPMAPITABLE view = reinterpret_cast<LPMAPITABLE>(&view);
    EXPECT_EQ(c.build(session_.get(), &view), MAPI_E_NETWORK_ERROR);
    EXPECT_EQ(view, nullptr);
    EXPECT_NE(DebugOutputTakeCaptured().find(c.traced), std::string::npos);
    DebugOutputStopCapture();
    server().ClearFaults();
  }
}

// A logon whose root container cannot be opened yet.
class NoRootLogon : public IABLogon {
 public:
  HRESULT QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // The object lives on the test's stack, so the count is constant and Release never deletes it.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT GetLastError(HRESULT, ULONG, LPMAPIERROR*) override { return S_OK; }
  HRESULT Logoff(ULONG) override { return S_OK; }
  HRESULT OpenEntry(ULONG cb, LPENTRYID id, LPCIID iid, ULONG, ULONG*, LPUNKNOWN* unk) override {
    // True only for a request with no entry id and the container interface, which is how MAPI asks
    // for the root. Each call overwrites it, so it tells about the last one.
    asked = cb == 0 && id == nullptr && iid && IsEqualIID(*iid, IID_IABContainer);
    *unk = nullptr;
    return MAPI_E_NO_SUPPORT;
  }
  HRESULT CompareEntryIDs(ULONG, LPENTRYID, ULONG, LPENTRYID, ULONG, ULONG*) override { return MAPI_E_NO_SUPPORT; }
  HRESULT Advise(ULONG, LPENTRYID, ULONG, LPMAPIADVISESINK, ULONG*) override { return MAPI_E_NO_SUPPORT; }
  HRESULT Unadvise(ULONG) override { return MAPI_E_NO_SUPPORT; }
  HRESULT OpenStatusEntry(LPCIID, ULONG, ULONG*, LPMAPISTATUS*) override { return MAPI_E_NO_SUPPORT; }
  HRESULT OpenTemplateID(ULONG, LPENTRYID, ULONG, LPMAPIPROP, LPCIID, LPMAPIPROP*, LPMAPIPROP) override {
    return MAPI_E_NO_SUPPORT;
  }
  HRESULT GetOneOffTable(ULONG, LPMAPITABLE*) override { return MAPI_E_NO_SUPPORT; }
  HRESULT PrepareRecips(ULONG, LPSPropTagArray, LPADRLIST) override { return MAPI_E_NO_SUPPORT; }
  bool asked = false;
};

TEST_F(ServerListsTest, TelebooksFailCleanlyWithoutARootContainer) {
  NoRootLogon logon;
  LPMAPITABLE table = reinterpret_cast<LPMAPITABLE>(&table);
  // The code from OpenEntry has to come back unchanged, not turned into a general error.
  EXPECT_EQ(BuildTBooksTable(&logon, &table), MAPI_E_NO_SUPPORT);
  EXPECT_TRUE(logon.asked) << "the root: no entry id, the container interface";
  EXPECT_EQ(table, nullptr);
}

}  // namespace
}  // namespace zttest
