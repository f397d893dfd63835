// The port monitor's client of the user program against the test server:
// a document stored in blocks, printed and deleted, with the server's
// printout kept; results that belong to each job's client; a null client.
#include "print/portmon/alpha_client.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/xdr/fixed_fields.h"
#include "tests/server/printouts.h"
#include "tests/server/server_fixture.h"

namespace portmon {
namespace {

using zttest::Bytes;
using zttest::HostState;
using zttest::kHost;

// Drives the generated-style calls of the port monitor's client against a running test server and
// then looks into the server's state to see what arrived. AlphaPtr owns a client and destroys it
// through ClientDeleter. A document goes through a fixed order: Make gets its number, Store sends
// its blocks by position, and then it is printed and deleted. The calls answer with pointers to
// results held by the client that was passed in, so a null pointer means the call failed, while
// the value behind it is the server's answer.
struct ClientDeleter {
  void operator()(AlphaClient* client) const { AlphaClientDestroy(client); }
};
using AlphaPtr = std::unique_ptr<AlphaClient, ClientDeleter>;

class AlphaClientTest : public zttest::ServerTest {
 protected:
  // The base class comes first, since server() is used right after it. The users and the printer
  // must be there before a test stores or prints, and are added again for each test.
  void SetUp() override {
    ServerTest::SetUp();
    server().WithHost(kHost, [](HostState& h) {
      h.AddUser("fax1", "pw");
      h.AddUser(".winpr", "");  // the owner of every port document
      ztxdr::SetFieldText(h.store.printers[".zentrapsp"].name, ".zentrapsp");
    });
  }
  static AlphaPtr Client() {
    AlphaPtr client(AlphaClientCreate(kHost));
    EXPECT_NE(client, nullptr) << RpcCreateErrorText(kHost);
    return client;
  }
  // Sends one block for page 1 in format 5 and tells whether the server took it. The request
  // borrows the buffer of bytes, which is passed by value and so lives until the call returns. A
  // failed call and a refusal both give false.
  static bool Store(AlphaClient* client, int32_t document, int32_t position, std::string bytes) {
    a_put_pageb_i in{};
    ztxdr::SetFieldText(in.user, ".winpr");
    in.faxid = document;
    in.page = 1;
    in.code = 5;
    in.offset = position;
    in.length = static_cast<int32_t>(bytes.size());
    in.data.page_dat_len = static_cast<u_int>(bytes.size());
    in.data.page_dat_val = bytes.data();
    const bool_t* stored = a_put_pageb_1(&in, client);
    return stored && *stored;
  }
  // Returns the new document's number, or 0 when the call failed, so callers must check for 0
  // before they store into it.
  static int32_t Make(AlphaClient* client) {
    a_userid owner{};
    ztxdr::SetFieldText(owner, ".winpr");
    const int32_t* document = a_mk_dok_1(&owner, client);
    return document ? *document : 0;
  }
  // A missing page gives an empty string rather than a failure, so a comparison with the expected
  // bytes reports it.
  static std::string PageOf(const std::map<std::pair<short, short>, Bytes>& pages, short page, short code) {
    auto it = pages.find({page, code});
    return it == pages.end() ? std::string() : std::string(it->second.begin(), it->second.end());
  }
};

TEST_F(AlphaClientTest, ADocumentStoredInBlocksIsPrintedAndItsPrintoutOutlivesIt) {
  AlphaPtr client = Client();
  ASSERT_NE(client, nullptr);
  const int32_t document = Make(client.get());
  ASSERT_NE(document, 0);
  ASSERT_TRUE(Store(client.get(), document, 0, "%!PS\n"));
  // The first block, "%!PS\n", is 5 bytes long, so the second one starts at position 5.
  ASSERT_TRUE(Store(client.get(), document, 5, "showpage\n"));

  a_print_dok_i print{};
  ztxdr::SetFieldText(print.user, ".winpr");
  print.pot = 2;
  print.faxid = document;
  print.first_page = 1;
  // The largest 16-bit page number stands for an open end: the document has page 1 alone, and the
  // printout must keep the range as it was requested.
  print.last_page = 0x7fff;
  ztxdr::SetFieldText(print.printer, ".zentrapsp");
  print.copies = 1;
  const bool_t* printed = a_print_dok_1(&print, client.get());
  ASSERT_NE(printed, nullptr);
  EXPECT_TRUE(*printed);

  a_del_dok_i del{};
  ztxdr::SetFieldText(del.user, ".winpr");
  del.pot = 2;
  del.faxid = document;
  del.flag = TRUE;
  const bool_t* deleted = a_del_dok_1(&del, client.get());
  ASSERT_NE(deleted, nullptr);
  EXPECT_TRUE(*deleted);

  // The document is already gone here, so the pages compared below can come from the printout
  // alone.
  server().WithHost(kHost, [&](HostState& h) {
    EXPECT_EQ(h.store.Find(".winpr", document), nullptr) << "deleted with its pages";
    const std::vector<zttest::Printout> printouts = zttest::Printouts(h);
    ASSERT_EQ(printouts.size(), 1u);
    const zttest::Printout& out = printouts[0];
    EXPECT_EQ(out.owner, ".winpr");
    EXPECT_EQ(out.request.faxid, document);
    EXPECT_EQ(out.request.first_page, 1);
    EXPECT_EQ(out.request.last_page, 0x7fff);
    EXPECT_EQ(out.request.copies, 1);
    EXPECT_EQ(ztxdr::FieldText(out.request.printer), ".zentrapsp");
    EXPECT_EQ(PageOf(out.pages, 1, 5), "%!PS\nshowpage\n");
  });

  // A printer the server lacks is refused, and no printout is kept.
  ztxdr::SetFieldText(print.printer, ".nowhere");
  // A new document is needed because the first was deleted. That leaves the unknown printer as the
  // reason for the refusal.
  print.faxid = Make(client.get());
  printed = a_print_dok_1(&print, client.get());
  ASSERT_NE(printed, nullptr);
  EXPECT_FALSE(*printed);
  EXPECT_EQ(server().ReadHost<size_t>(kHost, [](HostState& h) { return zttest::Printouts(h).size(); }), 1u);
}

TEST_F(AlphaClientTest, EachJobsClientHoldsItsOwnResults) {
  AlphaPtr first = Client();
  AlphaPtr second = Client();
  ASSERT_TRUE(first && second);
  a_userid fax1{}, nobody{};
  ztxdr::SetFieldText(fax1, "fax1");
  ztxdr::SetFieldText(nobody, "nobody");
  const a_user_rec* known = a_get_user_1(&fax1, first.get());
  const a_user_rec* unknown = a_get_user_1(&nobody, second.get());
  ASSERT_TRUE(known && unknown);
  // Distinct addresses show that the two results do not share one static buffer, which a second
  // call would overwrite.
  EXPECT_NE(known, unknown);
  EXPECT_EQ(ztxdr::FieldText(known->UserName), "fax1") << "the other job's call left it alone";
  EXPECT_EQ(ztxdr::FieldText(unknown->UserName), "") << "no fax user";

  // Two jobs storing at once each store exactly their own bytes.
  const int32_t documents[2] = {Make(first.get()), Make(second.get())};
  ASSERT_TRUE(documents[0] && documents[1]);
  bool ok[2] = {true, true};
  std::vector<std::thread> jobs;
  AlphaClient* clients[2] = {first.get(), second.get()};
  for (int job = 0; job < 2; ++job) {
    // The job number is captured by value because the loop goes on while the thread runs. Each
    // thread has its own client, document and element of ok, so the threads need no lock. Fifty
    // blocks of 4 bytes at positions 0, 4, up to 196 make the 200 bytes expected below; after a
    // refused block the && skips the rest.
    jobs.emplace_back([&, job] {
      for (int block = 0; block < 50; ++block)
        ok[job] = ok[job] && Store(clients[job], documents[job], block * 4, std::string(4, static_cast<char>('a' + job)));
    });
  }
  // Both threads must have ended before ok and the stored pages are read.
  for (std::thread& t : jobs) t.join();
  EXPECT_TRUE(ok[0] && ok[1]);
  server().WithHost(kHost, [&](HostState& h) {
    for (int job = 0; job < 2; ++job) {
      const zttest::StoredDocument* d = h.store.Find(".winpr", documents[job]);
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(PageOf(d->pages, 1, 5), std::string(200, static_cast<char>('a' + job)));
    }
  });
}

TEST_F(AlphaClientTest, ANullClientIsRefusedAndAnUnreachableHostMakesNone) {
  a_userid owner{};
  ztxdr::SetFieldText(owner, ".winpr");
  EXPECT_EQ(a_mk_dok_1(&owner, nullptr), nullptr);
  // A client object that AlphaClientCreate did not make has no connection behind it, and is
  // refused like a null pointer.
  AlphaClient empty;
  EXPECT_EQ(a_get_user_1(&owner, &empty), nullptr);
  EXPECT_EQ(Calls("alpha", 3) + Calls("alpha", 30), 0) << "nothing was sent";

  EXPECT_EQ(AlphaClientCreate(zttest::kOfflineHost), nullptr);
  EXPECT_NE(RpcCreateErrorText(zttest::kOfflineHost), "");
}

}  // namespace
}  // namespace portmon
