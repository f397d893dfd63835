// Printers, Printer and PrintersView over real RPC to the test server's
// master, used through their interfaces only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "admin/model/interfaces/printer_interfaces.h"
#include "tests/admin/model/servers/servers_fixture.h"

namespace zt::admin::testing {
namespace {

// An RPC failure carries both bit 31 and bit 24, so the tests mask with this value and compare
// with it again. E_INVALIDARG (0x80070057) has bit 31 but not bit 24 and would not pass. The lower
// bits are left out of the comparison.
constexpr HRESULT kRpcBits = static_cast<HRESULT>(0x81000000u);

// Every test starts with two printer servers, printhost and otherhost. The helpers reach printers
// by two routes: SeedPrinter and Stored go straight to the master's store, the others go through
// the model's interfaces. A record seeded directly is therefore news to the model until it reads
// again.
class PrintersTest : public ServersTest {
 protected:
  void SetUp() override {
    ServersTest::SetUp();
    // The third flag is the printer role; it is the one that put_IsPrinterServer(FALSE) clears
    // further down.
    SeedRoles("printhost", Roles{false, false, true});
    SeedRoles("otherhost", Roles{false, false, true});
  }

  // A printer record on the master.
  static void SeedPrinter(const std::string& name, const std::string& host, const std::string& comment = "",
                          short type = 0) {
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) {
      // Value-initialized, so the fields not set below are zero. The record is stored under its
      // name, and seeding the same name again replaces the whole record.
      ts_o_printer p{};
      zttest::SetText(p.name, name);
      zttest::SetText(p.host, host);
      zttest::SetText(p.comment, comment);
      p.type = type;
      h.admin.master.printers[name] = p;
    });
  }
  // Looks in the master's store itself, past whatever the model holds. When the name is not found,
  // record is left as the caller passed it.
  static bool Stored(const std::string& name, ts_o_printer* record = nullptr) {
    return server().ReadHost<bool>(zttest::kHost, [&](zttest::HostState& h) {
      auto it = h.admin.master.printers.find(name);
      if (it == h.admin.master.printers.end()) return false;
      if (record) *record = it->second;
      return true;
    });
  }

  // The server object is a local here, so on return the collection is the caller's one remaining
  // reference. The result is null when the server or its collection could not be had; the failed
  // expectation does not end the test.
  ComPtr<IPrinters> PrintersOf(const std::string& host) {
    ComPtr<IServer> item = Item(host);
    ComPtr<IPrinters> printers;
    if (item) {
      EXPECT_EQ(item->get_Printers(printers.Put()), S_OK) << TakeError().description;
    }
    return printers;
  }
  // A name the master does not know also gives S_OK: the result is then a new printer, which tests
  // use to create records through Add.
  static ComPtr<IPrinter> ItemOf(IPrinters* printers, const std::string& name) {
    ComPtr<IPrinter> printer;
    EXPECT_EQ(printers->get_Item(Bstr(name), printer.Put()), S_OK) << TakeError().description;
    return printer;
  }
  static std::string NameOf(IPrinter* printer) {
    Bstr name;
    EXPECT_EQ(printer->get_PrinterName(name.Out()), S_OK);
    return name.Text();
  }
  static LONG IsNew(IPrinter* printer) {
    // Starts at -1, neither TRUE nor FALSE, so a getter that writes nothing can't pass for an
    // answer.
    LONG is_new = -1;
    EXPECT_EQ(printer->get_IsNew(&is_new), S_OK);
    return is_new;
  }
  static std::string ServerHostOf(IPrinter* printer) {
    ComPtr<IServer> server;
    EXPECT_EQ(printer->get_Server(server.Put()), S_OK) << TakeError().description;
    return server ? HostOf(server.Get()) : "";
  }
  // Each call creates a view of its own, so the result shows what a view made at this moment
  // lists, and each call may cost a read of the master's list.
  static std::vector<std::string> Listed(IPrinters* printers) {
    ComPtr<IPrintersView> view;
    EXPECT_EQ(printers->get_CreateView(view.Put()), S_OK) << TakeError().description;
    std::vector<std::string> names;
    if (!view) return names;
    ComPtr<IPrinter> printer;
    EXPECT_EQ(view->get_GetFirst(printer.Put()), S_OK);
    // The end of the list is S_OK with a null printer, not an error code, so the pointer ends the
    // loop.
    while (printer) {
      names.push_back(NameOf(printer.Get()));
      EXPECT_EQ(view->get_GetNext(printer.Put()), S_OK);
    }
    return names;
  }
};

// The host compares without regard to case; the master's order is kept.
TEST_F(PrintersTest, EachServerListsThePrintersOfItsHost) {
  SeedPrinter("lp1", "printhost");
  SeedPrinter("lp2", "PRINTHOST");
  SeedPrinter("lp3", "otherhost");
  // A host that merely begins with printhost: the match must be on the whole name, so lp4 belongs
  // in neither list.
  SeedPrinter("lp4", "printhost2");
  EXPECT_EQ(Listed(PrintersOf("printhost").Get()), (std::vector<std::string>{"lp1", "lp2"}));
  EXPECT_EQ(Listed(PrintersOf("otherhost").Get()), (std::vector<std::string>{"lp3"}));
  // The list's entries stand in for the printers' own reads.
  EXPECT_EQ(Calls("vovor", 16), 0);
}

// While a servers view is walked from its first server past its last (the
// tree's build), the printer servers' views share one read of the master's
// printer list; a printer the model adds meanwhile is listed by the views
// after it, and after the walk every view reads afresh.
TEST_F(PrintersTest, AWalkOverTheServersReadsThePrinterListOnceForAllItsPrinterServers) {
  using Names = std::vector<std::string>;
  SeedPrinter("lp1", "printhost");
  SeedPrinter("lp3", "otherhost");
  // Procedure 17 is the read of the printer list. Counting from here keeps reads made during
  // set-up out of the figures below.
  const int before = Calls("vovor", 17);
  auto reads = [&] { return Calls("vovor", 17) - before; };
  ComPtr<IServer> server;
  // From here the walk stands on its first server, and the list read by the first view is kept for
  // the views after it.
  ComPtr<IServersView> walk = BeginWalk(&server);
  ASSERT_TRUE(walk);
  EXPECT_EQ(Listed(PrintersOf("printhost").Get()), Names{"lp1"});
  EXPECT_EQ(Listed(PrintersOf("otherhost").Get()), Names{"lp3"});
  EXPECT_EQ(reads(), 1);
  // Written behind the model's back, so nothing tells the walk that its list is out of date.
  SeedPrinter("lp2", "printhost");
  EXPECT_EQ(Listed(PrintersOf("printhost").Get()), Names{"lp1"}) << "the walk's list, as read";
  ComPtr<IPrinters> other = PrintersOf("otherhost");
  // lp4 is not on the master, so ItemOf gives a new printer and Add stores it. Because this change
  // goes through the model, the shared list is dropped.
  ASSERT_EQ(other->Add(ItemOf(other.Get(), "lp4").Get()), S_OK) << TakeError().description;
  EXPECT_EQ(Listed(other.Get()), (Names{"lp3", "lp4"})) << "an added printer drops the walk's list";
  // Served by the same second read as the line above, which now also picks up the lp2 seeded
  // earlier. The total stays at 2 for both views.
  EXPECT_EQ(Listed(PrintersOf("printhost").Get()), (Names{"lp1", "lp2"}));
  EXPECT_EQ(reads(), 2);
  while (server) ASSERT_EQ(walk->get_GetNext(server.Put()), S_OK);
  // The loop above ends when GetNext hands back null past the last server. This view then reads
  // for itself, which makes the third read.
  EXPECT_EQ(Listed(PrintersOf("printhost").Get()), (Names{"lp1", "lp2"}));
  EXPECT_EQ(reads(), 3) << "past the last server the walk is over";
}

TEST_F(PrintersTest, AnotherServersPrinterIsFoundWithItsOwnHost) {
  SeedPrinter("lp3", "otherhost", "third");
  // Asked of printhost's collection although the printer is otherhost's: a lookup by name covers
  // the whole master, while a view is limited to its host.
  ComPtr<IPrinter> printer = ItemOf(PrintersOf("printhost").Get(), "lp3");
  EXPECT_EQ(IsNew(printer.Get()), FALSE);
  EXPECT_EQ(ServerHostOf(printer.Get()), "otherhost");
  Bstr comment;
  ASSERT_EQ(printer->get_Comment(comment.Out()), S_OK);
  EXPECT_EQ(comment.Text(), "third");
}

TEST_F(PrintersTest, ANewPrinterBelongsToTheCollectionsServerUntilItIsAddedAndRemoved) {
  ComPtr<IPrinters> printers = PrintersOf("printhost");
  ComPtr<IPrinter> printer = ItemOf(printers.Get(), "laserprinter");  // 12 characters
  // The name is cut to 10 characters when the item is made, so the 12 of laserprinter become
  // laserprint, and that is the key under which the record is stored later.
  EXPECT_EQ(NameOf(printer.Get()), "laserprint");
  EXPECT_EQ(IsNew(printer.Get()), TRUE);
  EXPECT_EQ(ServerHostOf(printer.Get()), "printhost");
  // The setters change the object alone; the master first sees these values at Add.
  ASSERT_EQ(printer->put_Comment(Bstr("the laser")), S_OK);
  ASSERT_EQ(printer->put_PrinterType(ztPT_PS), S_OK);
  ASSERT_EQ(printer->put_PaperSize(ztPST_LETTER), S_OK);
  EXPECT_FALSE(Stored("laserprint")) << "nothing is written before Add";
  ASSERT_EQ(printers->Add(printer.Get()), S_OK) << TakeError().description;
  EXPECT_EQ(IsNew(printer.Get()), FALSE);
  ts_o_printer record{};
  ASSERT_TRUE(Stored("laserprint", &record));
  // The host was not set by the test: it comes from the server whose collection made the printer.
  EXPECT_EQ(zttest::Text(record.host), "printhost");
  EXPECT_EQ(zttest::Text(record.comment), "the laser");
  EXPECT_EQ(record.type, ztPT_PS);
  EXPECT_EQ(record.paper_size, ztPST_LETTER);
  EXPECT_EQ(Listed(printers.Get()), std::vector<std::string>{"laserprint"});
  ASSERT_EQ(printers->Remove(printer.Get()), S_OK) << TakeError().description;
  EXPECT_FALSE(Stored("laserprint"));
  // After the removal the object is new again although it still exists, and that state decides
  // what the second Remove does.
  EXPECT_EQ(IsNew(printer.Get()), TRUE);
  // Procedure 18 is the delete. The count is taken after the first Remove, so the second must
  // succeed without adding to it.
  const int deletes = Calls("vovor", 18);
  ASSERT_EQ(printers->Remove(printer.Get()), S_OK);
  EXPECT_EQ(Calls("vovor", 18), deletes) << "a new printer is not deleted";
  EXPECT_EQ(printers->Add(nullptr), E_INVALIDARG);
  EXPECT_EQ(printers->Remove(nullptr), E_INVALIDARG);
}

TEST_F(PrintersTest, AnEmptyKeyIsTooShort) {
  ComPtr<IPrinter> printer;
  // Unlike an unknown name, which gives a new printer, an empty one is refused as an argument.
  EXPECT_EQ(PrintersOf("printhost")->get_Item(Bstr(""), printer.Put()), E_INVALIDARG);
  EXPECT_EQ(TakeError().description, "The Key is too short");
}

TEST_F(PrintersTest, TypeAndPaperSizeRefuseValuesOutsideTheirEnumerations) {
  ComPtr<IPrinter> printer = ItemOf(PrintersOf("printhost").Get(), "lp1");
  const struct {
    // Pointers to the setter and getter let one loop check three properties that share the SHORT
    // signature.
    HRESULT (IPrinter::*put)(SHORT);
    HRESULT (IPrinter::*get)(SHORT*);
    SHORT value;
    const char* refusal;  // null: taken
  } cases[] = {
      {&IPrinter::put_PrinterType, &IPrinter::get_PrinterType, ztPT_WINDOWS, nullptr},
      {&IPrinter::put_PrinterType, &IPrinter::get_PrinterType, 12, "PrinterType out of range"},
      {&IPrinter::put_PrinterType, &IPrinter::get_PrinterType, -1, "PrinterType out of range"},
      {&IPrinter::put_PrinterType, &IPrinter::get_PrinterType, ztPT_ASCII, nullptr},
      {&IPrinter::put_PaperSize, &IPrinter::get_PaperSize, ztPST_LEGAL, nullptr},
      {&IPrinter::put_PaperSize, &IPrinter::get_PaperSize, 3, "PaperSize out of range"},
      {&IPrinter::put_PaperSize, &IPrinter::get_PaperSize, -1, "PaperSize out of range"},
      {&IPrinter::put_SplitPage, &IPrinter::get_SplitPage, -32768, nullptr},
      {&IPrinter::put_SplitPage, &IPrinter::get_SplitPage, 32767, nullptr},
  };
  // One printer serves all rows, so a refused value is held against what the row before it left.
  // After ztPT_WINDOWS is taken, 12 and -1 must both leave ztPT_WINDOWS in place. The order of the
  // rows therefore matters.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    SHORT before = 0;
    // Read before the setter runs, as a refusal must change nothing and not merely return an
    // error.
    ASSERT_EQ((printer.Get()->*c.get)(&before), S_OK);
    const HRESULT hr = (printer.Get()->*c.put)(c.value);
    SHORT after = 0;
    ASSERT_EQ((printer.Get()->*c.get)(&after), S_OK);
    if (c.refusal) {
      EXPECT_EQ(hr, E_INVALIDARG);
      EXPECT_EQ(TakeError().description, c.refusal);
      EXPECT_EQ(after, before);
    } else {
      EXPECT_EQ(hr, S_OK);
      EXPECT_EQ(after, c.value);
    }
  }
}

TEST_F(PrintersTest, TextsAreCutToTheirFields) {
  ComPtr<IPrinter> printer = ItemOf(PrintersOf("printhost").Get(), "lp1");
  // Overlong text is cut and still answers S_OK: 40 characters come back as 30 in the comment, and
  // 100 come back as 80 in the filter command.
  ASSERT_EQ(printer->put_Comment(Bstr(std::string(40, 'c'))), S_OK);
  ASSERT_EQ(printer->put_FilterCommand(Bstr(std::string(100, 'f'))), S_OK);
  Bstr comment, filter;
  ASSERT_EQ(printer->get_Comment(comment.Out()), S_OK);
  ASSERT_EQ(printer->get_FilterCommand(filter.Out()), S_OK);
  EXPECT_EQ(comment.Text(), std::string(30, 'c'));
  EXPECT_EQ(filter.Text(), std::string(80, 'f'));
  // A null string is taken as empty text and clears the earlier comment.
  ASSERT_EQ(printer->put_Comment(nullptr), S_OK);
  ASSERT_EQ(printer->get_Comment(comment.Out()), S_OK);
  EXPECT_EQ(comment.Text(), "");
}

// The record routine ends each field within its width: a field of n holds
// n - 1 characters.
TEST_F(PrintersTest, FieldsTheMasterFillsWithoutATerminatorEndWithinTheirWidth) {
  server().WithHost(zttest::kHost, [](zttest::HostState& h) {
    ts_o_printer p{};
    zttest::SetText(p.name, "lp1");
    zttest::SetText(p.host, "printhost");
    // Fills the whole array and leaves no NUL in it. The comment field is 31 wide and the filter
    // field 81, so 30 and 80 characters come back and the last byte of each gives way to the
    // terminator.
    std::memset(p.comment, 'c', sizeof p.comment);
    std::memset(p.filter, 'f', sizeof p.filter);
    h.admin.master.printers["lp1"] = p;
  });
  ComPtr<IPrinter> printer = ItemOf(PrintersOf("printhost").Get(), "lp1");
  Bstr comment, filter;
  ASSERT_EQ(printer->get_Comment(comment.Out()), S_OK);
  ASSERT_EQ(printer->get_FilterCommand(filter.Out()), S_OK);
  EXPECT_EQ(comment.Text(), std::string(30, 'c'));
  EXPECT_EQ(filter.Text(), std::string(80, 'f'));
}

TEST_F(PrintersTest, APrintersServerWithoutRolesIsANewServer) {
  // No roles are seeded for gonehost. The printer must still hand out a server object, marked as
  // new, and not fail.
  SeedPrinter("lp9", "gonehost");
  ComPtr<IPrinter> printer = ItemOf(PrintersOf("printhost").Get(), "lp9");
  ComPtr<IServer> server;
  ASSERT_EQ(printer->get_Server(server.Put()), S_OK) << TakeError().description;
  EXPECT_EQ(HostOf(server.Get()), "gonehost");
  EXPECT_EQ(Flag(server.Get(), &IServer::get_IsNew), TRUE);
}

// The collection passes its references on to the server, so holding the
// collection holds the server.
TEST_F(PrintersTest, ACollectionAClientHoldsKeepsItsServerAliveAndUsable) {
  SeedPrinter("lp1", "printhost");
  ComPtr<IPrinters> printers = PrintersOf("printhost");  // the server's last outside reference is gone
  ComPtr<IServer> server;
  ASSERT_EQ(printers->get_Server(server.Put()), S_OK);
  EXPECT_EQ(HostOf(server.Get()), "printhost");
  ComPtr<IPrinters> again;
  ASSERT_EQ(server->get_Printers(again.Put()), S_OK);
  EXPECT_EQ(again.Get(), printers.Get()) << "the server's cached collection";
  // With both references dropped, the collection alone holds the server, and it must still be able
  // to create a view.
  server.Reset();
  again.Reset();
  EXPECT_EQ(Listed(printers.Get()), std::vector<std::string>{"lp1"});
  ComPtr<IPrintersView> view;
  ASSERT_EQ(printers->get_CreateView(view.Put()), S_OK);
  // Now the view is the one thing held; asking it for the server goes through the collection to
  // the server.
  printers.Reset();
  ASSERT_EQ(view->get_Server(server.Put()), S_OK) << "the view holds the collection, which holds the server";
  EXPECT_EQ(HostOf(server.Get()), "printhost");
}

TEST_F(PrintersTest, FailedCallsNameTheirProcedure) {
  // The printer has to exist before it is loaded: a new one would be removed without any call, and
  // the delete row would have no failure to see.
  SeedPrinter("lp1", "printhost");
  ComPtr<IPrinters> printers = PrintersOf("printhost");
  ComPtr<IPrinter> printer = ItemOf(printers.Get(), "lp1");
  const struct {
    uint32_t procedure;
    const char* stub;
    // The lambdas capture nothing, which lets them convert to plain function pointers in the
    // table.
    HRESULT (*call)(IPrinters*, IPrinter*);
  } cases[] = {
      {16, "o_get_printer_1", [](IPrinters* p, IPrinter*) {
         ComPtr<IPrinter> item;
         return p->get_Item(Bstr("lp1"), item.Put());
       }},
      {17, "o_get_printer_ll_1", [](IPrinters* p, IPrinter*) {
         ComPtr<IPrintersView> view;
         return p->get_CreateView(view.Put());
       }},
      {15, "o_put_printer_1", [](IPrinters* p, IPrinter* item) { return p->Add(item); }},
      {18, "o_del_printer_1", [](IPrinters* p, IPrinter* item) { return p->Remove(item); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stub);
    // The fault hits one call and is then used up, so a row leaves nothing behind for the next.
    server().SetFault("vovor", c.procedure, zttest::Fault::ProcUnavailable().Times(1));
    const HRESULT hr = c.call(printers.Get(), printer.Get());
    EXPECT_EQ(hr & kRpcBits, kRpcBits) << std::hex << hr;
    // rfind with position 0 matches at the start only, so this is a prefix test; what follows the
    // procedure's name is left open.
    EXPECT_EQ(TakeError().description.rfind(std::string("The RPC call failed.\r\n") + c.stub, 0), 0u);
  }
  EXPECT_EQ(IsNew(printer.Get()), FALSE) << "the failed delete changed nothing";
}

// A view loads a printer from its list entry where the entry's name is its
// key and no other printer's name differs from it only in letter case; it
// reads the others by name, together. Each printer is byte for byte what it
// is when loaded alone: saved, it stores the same record.
TEST_F(PrintersTest, AViewLoadsFromItsListWhatThePrintersOwnReadsWouldGiveAndReadsTheRest) {
  // In byte order, where capitals come before small letters, as the master lists them. The walk
  // below is compared with this order directly.
  const std::vector<std::string> names{"LP2", "lp1", "lp2", "lp3"};
  // Runs before each of the two rounds, so both begin from the same records, including any bytes
  // the first round's Add changed.
  auto seed = [&] {
    for (const std::string& name : names) {
      SeedPrinter(name, "printhost", "front", 2);
      server().WithHost(zttest::kHost, [&](zttest::HostState& h) {
        // The text front ends at index 5, so index 20 is invisible as text. It would show up in
        // the saved record if the two ways of loading treated leftover bytes differently.
        h.admin.master.printers[name].comment[20] = 'z';  // after the NUL
      });
    }
    SeedPrinter("lp4", "otherhost");
  };
  seed();
  ComPtr<IPrinters> printers = PrintersOf("printhost");
  const int before = Calls("vovor", 16);
  ComPtr<IPrintersView> view;
  ASSERT_EQ(printers->get_CreateView(view.Put()), S_OK) << TakeError().description;
  // lp1 and lp3 come from their list entries. LP2 and lp2 differ in case alone, so each is read by
  // name: two reads for four printers.
  EXPECT_EQ(Calls("vovor", 16) - before, 2) << "the twins LP2 and lp2";
  std::vector<std::string> listed;
  ComPtr<IPrinter> printer;
  for (view->get_GetFirst(printer.Put()); printer; view->get_GetNext(printer.Put())) {
    listed.push_back(NameOf(printer.Get()));
    EXPECT_EQ(printers->Add(printer.Get()), S_OK) << TakeError().description;
  }
  EXPECT_EQ(listed, names);
  // The first round's result, saved from printers the view loaded. The second round saves the same
  // names loaded one by one, and the stored records must match.
  const auto from_view = StoredWireBytes(&zttest::MasterStore::printers, xdr_ts_o_printer);
  seed();
  for (const std::string& name : names)
    EXPECT_EQ(printers->Add(ItemOf(printers.Get(), name).Get()), S_OK) << TakeError().description;
  ExpectSameWireBytes(StoredWireBytes(&zttest::MasterStore::printers, xdr_ts_o_printer), from_view);
}

// A view reads the printers no list entry stands in for ahead, together (here
// names that differ only in letter case); one that fails fails the view as
// that printer's own read fails alone.
TEST_F(PrintersTest, AViewsPrinterReadThatFailsFailsTheViewAsItsOwnReadWould) {
  // All three names are equal apart from case, so no list entry can stand in and the view needs
  // three reads by name.
  SeedPrinter("lp1", "printhost");
  SeedPrinter("LP1", "printhost");
  SeedPrinter("Lp1", "printhost");
  ComPtr<IPrinters> printers = PrintersOf("printhost");
  for (const int after : {0, 2}) {
    SCOPED_TRACE(after);
    // Declared inside the loop, so each round begins with empty pointers.
    ComPtr<IPrinter> lone;
    ComPtr<IPrintersView> view;
    ExpectViewFailsAsLoneLoad(
        16, after, [&] { return printers->get_Item(Bstr("lp1"), lone.Put()); },
        [&] { return printers->get_CreateView(view.Put()); });
    // The failure does not stick: the next view on the same collection reads again and lists all
    // three, capitals first.
    EXPECT_EQ(Listed(printers.Get()), (std::vector<std::string>{"LP1", "Lp1", "lp1"}));
  }
}

// Clearing the printer role stops the printer program, deletes the
// server's printers and then the role record.
TEST_F(PrintersTest, ClearingThePrinterRoleRemovesTheServersPrinters) {
  SeedRoles(zttest::kSecondHost, Roles{false, false, true});
  SeedPrinter("lp1", zttest::kSecondHost);
  SeedPrinter("lp2", zttest::kSecondHost);
  // A printer of a different host, which must outlive the role change.
  SeedPrinter("lp3", "otherhost");
  ComPtr<IServer> item = Item(zttest::kSecondHost);
  ASSERT_EQ(item->put_IsPrinterServer(FALSE), S_OK);
  ASSERT_EQ(servers_->Add(item.Get()), S_OK) << TakeError().description;
  EXPECT_EQ(Log(zttest::kSecondHost), std::vector<std::string>{"lambda stop_proc pi"});
  // The log is compared whole, so a delete of lp3 or a role record removed ahead of the printers
  // would show up here.
  EXPECT_EQ(Log(zttest::kHost, "vovor"),
            (std::vector<std::string>{"vovor del_printer lp1", "vovor del_printer lp2", "vovor del_pi 127.0.0.2"}));
  EXPECT_TRUE(Stored("lp3"));
  EXPECT_EQ(StoredRoles(zttest::kSecondHost), (Roles{false, false, false}));
}

TEST_F(PrintersTest, ObjectsNotHandedOverRefuseWithTheirMessage) {
  const struct {
    const CLSID& clsid;
    DISPID getter;
    const char* refusal;
  } cases[] = {
      {CLSID_Printers, 6, "The only way to get a Printers object is the\r\nServer.Printers property"},
      {CLSID_Printer, 1, "The only way to get a Printer object is the\r\nServer.Printers property"},
      {CLSID_PrintersView, 3, "The only way to get a PrintersView object is the\r\nPrinters.CreateView property"},
  };
  // Each object is created directly from its class id, and the getter with the given DISPID must
  // answer with the refusal text.
  for (const auto& c : cases) ExpectRefusalOfDirectObject(c.clsid, c.getter, c.refusal);
}

}  // namespace
}  // namespace zt::admin::testing
