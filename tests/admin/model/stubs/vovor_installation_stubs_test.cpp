// The master's procedures on records of the user program's store
// (telebooks, recipient groups, mail-user lines, gateway users, reply
// addresses) and the procedures no class calls.
#include <gtest/gtest.h>

#include "admin/model/stubs/vovor_stubs.h"
#include "tests/admin/model/stubs/stubs_fixture.h"

namespace zttest {
namespace {

// Drives the master program's stubs through the life of its records: put one, fetch it by key,
// list it, delete it, and in places look into the test host's store to see that nothing is left.
// Telebooks and groups belong to a user, whose host and name ForAnna fills into the request; mail
// and gateway users are found by their own keys. The later tests cover versioned requests, further
// records and a failed call. Pointers are asserted before they are followed, and results with
// lists are released through Free.
class VovorStoreStubs : public StubsTest {};

// Addresses a request to the test user's own store on the test host.
template <class Request>
void ForAnna(Request& request) {
  // Works for any request type with fixed fields named host and user; the rest of the request is
  // left as it was.
  Put(request.host, kHost);
  Put(request.user, "anna");
}

TEST_F(VovorStoreStubs, TelebooksAndEntries) {
  a_put_tebu_i book{};
  ForAnna(book);
  Put(book.tebu.tebu, "kunden");
  Put(book.tebu.name, "Kunden");
  std::memset(book.tebu.permissions, 0x3F, 3);
  ASSERT_NE(o_put_tebu_1(&book, vovor_.get()), nullptr);
  a_get_tebu_i key{};
  ForAnna(key);
  // The same key serves the fetch here and the delete at the end.
  Put(key.tebu, "kunden");
  o_tebu* got = o_get_tebu_1(&key, vovor_.get());
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(FieldText(got->name), "Kunden");
  a_get_tebu_ll_i who{};
  ForAnna(who);
  o_get_tebu_ll_o* books = o_get_tebu_ll_1(&who, vovor_.get());
  ASSERT_NE(books, nullptr);
  ASSERT_NE(books->list, nullptr);
  EXPECT_EQ(FieldText(books->list->tebu.tebu), "kunden");
  Free(xdr_o_get_tebu_ll_o, books);
  a_get_tebu_llb_i block{};
  ForAnna(block);
  // The count is 5 while one book has been put, so a block shorter than asked for must still come
  // back with its list.
  block.count = 5;
  a_get_tebu_llb_o* page = o_get_tebu_llb_1(&block, vovor_.get());
  ASSERT_NE(page, nullptr);
  EXPECT_NE(page->list, nullptr);
  Free(xdr_a_get_tebu_llb_o, page);

  a_put_tebul_i entry{};
  ForAnna(entry);
  Put(entry.entry.tebu, "kunden");
  Put(entry.entry.entry, "e1");
  // No split after \xFC is needed here: l is not a hex digit, so the escape ends by itself.
  Put(entry.entry.name, "M\xFCller GmbH");
  Put(entry.entry.number, "+49 30 555");
  ASSERT_NE(o_put_tebul_1(&entry, vovor_.get()), nullptr);
  a_get_tebul_i entryKey{};
  ForAnna(entryKey);
  Put(entryKey.tebu, "kunden");
  Put(entryKey.entry, "e1");
  o_tebul* gotEntry = o_get_tebul_1(&entryKey, vovor_.get());
  ASSERT_NE(gotEntry, nullptr);
  EXPECT_EQ(FieldText(gotEntry->name), "M\xFCller GmbH");
  a_get_tebul_ll_i entries{};
  ForAnna(entries);
  Put(entries.tebu, "kunden");
  o_get_tebul_ll_o* list = o_get_tebul_ll_1(&entries, vovor_.get());
  ASSERT_NE(list, nullptr);
  Free(xdr_o_get_tebul_ll_o, list);
  a_del_tebul_i del{};
  ForAnna(del);
  Put(del.tebu, "kunden");
  Put(del.entry, "e1");
  // The entry goes before its book, while the book it names still exists.
  ASSERT_NE(o_del_tebul_1(&del, vovor_.get()), nullptr);
  ASSERT_NE(o_del_tebu_1(&key, vovor_.get()), nullptr);
  // Read from the host's state rather than through a stub, so the check does not depend on the
  // listing calls.
  EXPECT_EQ(server().ReadHost<size_t>(kHost, [](HostState& h) { return h.store.telebooks.size(); }), 0u);
}

TEST_F(VovorStoreStubs, RecipientGroupsAndMembers) {
  a_put_tgroup_i group{};
  ForAnna(group);
  Put(group.group.group, "g1");
  Put(group.group.name, "Gruppe");
  std::memset(group.group.permissions, 0x3F, 3);
  ASSERT_NE(o_put_tgroup_1(&group, vovor_.get()), nullptr);
  a_get_tgroup_i key{};
  ForAnna(key);
  Put(key.group, "g1");
  o_tgroup* got = o_get_tgroup_1(&key, vovor_.get());
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(FieldText(got->name), "Gruppe");
  a_get_tgroup_ll_i who{};
  ForAnna(who);
  o_get_tgroup_ll_o* groups = o_get_tgroup_ll_1(&who, vovor_.get());
  ASSERT_NE(groups, nullptr);
  Free(xdr_o_get_tgroup_ll_o, groups);
  a_get_tgroup_llb_i block{};
  ForAnna(block);
  block.count = 5;
  a_get_tgroup_llb_o* page = o_get_tgroup_llb_1(&block, vovor_.get());
  ASSERT_NE(page, nullptr);
  Free(xdr_a_get_tgroup_llb_o, page);

  o_tgroupl member{};
  ForAnna(member);
  Put(member.member.group, "g1");
  // No telebook is put in this test; the member names one all the same, and the call must still be
  // answered.
  Put(member.member.tebu, "kunden");
  Put(member.member.entry, "e1");
  ASSERT_NE(o_put_tgroupl_1(&member, vovor_.get()), nullptr);
  a_get_tgroupl_ll_i members{};
  ForAnna(members);
  Put(members.group, "g1");
  o_get_tgroupl_ll_o* list = o_get_tgroupl_ll_1(&members, vovor_.get());
  ASSERT_NE(list, nullptr);
  Free(xdr_o_get_tgroupl_ll_o, list);
  a_get_tgroupl_llb_i memberBlock{};
  ForAnna(memberBlock);
  Put(memberBlock.group, "g1");
  a_get_tgroupl_llb_o* memberPage = o_get_tgroupl_llb_1(&memberBlock, vovor_.get());
  ASSERT_NE(memberPage, nullptr);
  Free(xdr_a_get_tgroupl_llb_o, memberPage);
  // Deleting takes the same full record as putting, not a key type of its own; the group itself
  // goes last.
  ASSERT_NE(o_del_tgroupl_1(&member, vovor_.get()), nullptr);
  ASSERT_NE(o_del_tgroup_1(&key, vovor_.get()), nullptr);
}

TEST_F(VovorStoreStubs, MailUserLinesAndGatewayUsers) {
  // The record is named after an answer but is also what the put call takes.
  a_get_muser_line_o line{};
  Put(line.mail, "anna@example.org");
  Put(line.extension, "42");
  line.value = 7;
  ASSERT_NE(o_put_muser_1(&line, vovor_.get()), nullptr);
  a_userid extension;
  Put(extension, "42");
  a_get_muser_line_o* byExtension = o_get_muser_line_1(&extension, vovor_.get());
  ASSERT_NE(byExtension, nullptr);
  EXPECT_EQ(FieldText(byExtension->mail), "anna@example.org");
  // Mail and extension each lead to the other: 42 gave the mail address above, and the address
  // gives 42 here. This key record then serves the delete as well.
  a_del_muser_i mail{};
  Put(mail.mail, "anna@example.org");
  a_get_muser_line_o* byMail = o_proc79_1(&mail, vovor_.get());
  ASSERT_NE(byMail, nullptr);
  EXPECT_EQ(FieldText(byMail->extension), "42");
  ASSERT_NE(o_del_muser_1(&mail, vovor_.get()), nullptr);

  a_put_gwuser_i user{};
  // The version picks which member of u is encoded, so it must be set together with the matching
  // v1 fields.
  user.version = 1;
  Put(user.u.v1.type, "SMTP");
  Put(user.u.v1.mail, "bernd@example.org");
  Put(user.u.v1.extension, "12345678901234");
  short* stored = o_put_gwuser_1(&user, vovor_.get());
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(*stored, 0);
  a_get_gwuser_i key{};
  // The user was put with a version 1 record, is looked up with version 3 and deleted with version
  // 0; the type and mail name the same user in each.
  key.version = 3;
  Put(key.u.v3.type, "SMTP");
  Put(key.u.v3.mail, "bernd@example.org");
  a_get_gwuser_o* got = o_get_gwuser_1(&key, vovor_.get());
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->status, 0);
  a_get_gwuser_ll_i request{};
  request.version = 3;
  Put(request.u.v3.type, "SMTP");
  request.u.v3.count = 10;
  a_get_gwuser_ll_o* all = o_get_gwuser_ll_1(&request, vovor_.get());
  ASSERT_NE(all, nullptr);
  EXPECT_NE(all->list, nullptr);
  Free(xdr_a_get_gwuser_ll_o, all);
  a_del_gwuser_i del{};
  del.version = 0;
  Put(del.u.v0.type, "SMTP");
  Put(del.u.v0.mail, "bernd@example.org");
  ASSERT_NE(o_del_gwuser_1(&del, vovor_.get()), nullptr);
  EXPECT_EQ(server().ReadHost<size_t>(kHost, [](HostState& h) { return h.store.gateway_users.size(); }), 0u);
}

TEST_F(VovorStoreStubs, ReplyAddressesAndTheirVersionedLookups) {
  a_get_reply_addr_i key{};
  key.version = 0;
  Put(key.u.v0.text, "x");
  a_get_reply_addr_o* reply = o_get_reply_addr_1(&key, vovor_.get());
  ASSERT_NE(reply, nullptr);
  Free(xdr_a_get_reply_addr_o, reply);
  // Apart from the version this request stays zeroed; the answer only has to arrive, its content
  // is not checked.
  o_proc94_i lookup{};
  lookup.version = 1;
  EXPECT_NE(o_proc94_1(&lookup, vovor_.get()), nullptr);
  o_proc107_i put{};
  put.version = 0;
  EXPECT_NE(o_proc107_1(&put, vovor_.get()), nullptr);
  o_proc108_i del{};
  del.version = 0;
  EXPECT_NE(o_proc108_1(&del, vovor_.get()), nullptr);
  o_proc109_i list{};
  list.version = 2;
  o_proc109_o* got = o_proc109_1(&list, vovor_.get());
  ASSERT_NE(got, nullptr);
  // Free deduces one record type from the routine and the result, so this compiles only while the
  // routine takes a pointer to o_proc109_o under whichever name.
  Free(xdr_a_proc128_o, got);
}

TEST_F(VovorStoreStubs, ProceduresNoClassCallsCarryTheirRecords) {
  EXPECT_NE(o_proc1_1(nullptr, vovor_.get()), nullptr);

  int32_t three = 3;
  o_proc2_o* blocks = o_proc2_1(&three, vovor_.get());
  ASSERT_NE(blocks, nullptr);
  int n = 0;
  // Each block carries its own letter, a, b, c in list order; looking at index 100 shows that the
  // far end of the block arrived too.
  for (o_block101_node* b = blocks->list; b; b = b->next, ++n) EXPECT_EQ(b->block[100], 'a' + n);
  // An empty list would pass the loop unseen; the count catches that.
  EXPECT_EQ(n, 3);
  Free(xdr_o_proc2_o, blocks);

  o_proc42_i p42{};
  Put(p42.id, "id42");
  Put(p42.text, "text42");
  o_proc42_o* r42 = o_proc42_1(&p42, vovor_.get());
  ASSERT_NE(r42, nullptr);
  EXPECT_EQ(FieldText(r42->host), kHost);
  EXPECT_EQ(FieldText(r42->id2), "text42");

  // The record goes in once and is then found by its id, in the list, and by its second text.
  o_r43 rec{};
  Put(rec.id, "r43");
  Put(rec.text2, "lookup");
  rec.short1 = 43;
  ASSERT_NE(o_proc43_1(&rec, vovor_.get()), nullptr);
  a_userid id;
  Put(id, "r43");
  o_r43* got43 = o_proc44_1(&id, vovor_.get());
  ASSERT_NE(got43, nullptr);
  EXPECT_EQ(got43->short1, 43);
  int32_t any = 0;
  o_proc45_o* all43 = o_proc45_1(&any, vovor_.get());
  ASSERT_NE(all43, nullptr);
  EXPECT_EQ(all43->count, 1);
  Free(xdr_o_proc45_o, all43);
  a_zeitstring_o text;
  Put(text, "lookup");
  got43 = o_proc54_1(&text, vovor_.get());
  ASSERT_NE(got43, nullptr);
  EXPECT_EQ(FieldText(got43->id), "r43");
  ASSERT_NE(o_proc46_1(&id, vovor_.get()), nullptr);

  o_proc47_o* r47 = o_proc47_1(&id, vovor_.get());
  ASSERT_NE(r47, nullptr);
  ASSERT_NE(r47->list, nullptr);
  EXPECT_EQ(FieldText(r47->list->entry.text), "proc47");
  Free(xdr_o_proc47_o, r47);

  o_proc52_i p52{};
  Put(p52.key1, "k1");
  Put(p52.key2, "k2");
  ASSERT_NE(o_proc52_1(&p52, vovor_.get()), nullptr);
  o_proc53_i p53{};
  Put(p53.host, "h53");
  Put(p53.key1, "k1");
  Put(p53.key2, "k2");
  o_proc53_o* r53 = o_proc53_1(&p53, vovor_.get());
  ASSERT_NE(r53, nullptr);
  ASSERT_NE(r53->list, nullptr);
  std::string ids;
  // The ids are joined in list order, so a reversed inner list would give k2k1.
  for (o_userid_node* u = r53->list->entry.ids; u; u = u->next) ids += FieldText(u->id);
  EXPECT_EQ(ids, "k1k2") << "a list inside a list keeps its order";
  EXPECT_TRUE(r53->flag);
  Free(xdr_o_proc53_o, r53);

  o_proc57_i p57{};
  Put(p57.host, "h57");
  ASSERT_NE(o_proc57_1(&p57, vovor_.get()), nullptr);
  o_proc76_i p76{};
  Put(p76.id1, "a");
  Put(p76.id2, "b");
  ASSERT_NE(o_proc76_1(&p76, vovor_.get()), nullptr);

  o_proc83_i p83{};
  Put(p83.muser.mail, "m@x");
  p83.value = 83;
  o_muser_ll_o* r83 = o_proc83_1(&p83, vovor_.get());
  ASSERT_NE(r83, nullptr);
  ASSERT_NE(r83->list, nullptr);
  EXPECT_EQ(r83->list->line.value, 83);
  Free(xdr_o_muser_ll_o, r83);
  o_proc84_i p84{};
  Put(p84.id, "ext");
  p84.value = 84;
  o_muser_ll_o* r84 = o_proc84_1(&p84, vovor_.get());
  ASSERT_NE(r84, nullptr);
  ASSERT_NE(r84->list, nullptr);
  EXPECT_EQ(FieldText(r84->list->line.extension), "ext");
  Free(xdr_o_muser_ll_o, r84);

  o_proc89_i p89{};
  Put(p89.text, "0301234");
  Put(p89.id, "e9");
  p89.flag = TRUE;
  o_proc89_o* r89 = o_proc89_1(&p89, vovor_.get());
  ASSERT_NE(r89, nullptr);
  // The text sent comes back as the entry's number and the id as its entry key.
  EXPECT_EQ(FieldText(r89->entry.number), "0301234");
  EXPECT_EQ(FieldText(r89->entry.entry), "e9");
  EXPECT_EQ(r89->status, 0);

  bool_t flag = TRUE;
  short* r101 = o_proc101_1(&flag, vovor_.get());
  ASSERT_NE(r101, nullptr);
  EXPECT_EQ(*r101, 0);
  EXPECT_NE(o_proc115_1(nullptr, vovor_.get()), nullptr);

  // Five calls leave a line; lookups such as proc44 and proc47 must leave none.
  EXPECT_EQ(ChangeLog(), (std::vector<std::string>{"vovor proc43 r43", "vovor proc46 r43", "vovor proc52 k1/k2",
                                                   "vovor proc57 h57", "vovor proc76 a/b"}));
}

TEST_F(VovorStoreStubs, AFailedCallAnswersNull) {
  // Makes the server refuse procedure 71, the one behind o_get_compat_1.
  server().SetFault("vovor", 71, Fault::ProcUnavailable());
  EXPECT_EQ(o_get_compat_1(nullptr, vovor_.get()), nullptr);
  // Null says only that the call failed; the reason has to be fetched from the client handle.
  EXPECT_EQ(RpcClntLastStatus(vovor_.get()), RPC_PROCUNAVAIL);
  EXPECT_EQ(o_get_compat_1(nullptr, nullptr), nullptr) << "a null client sends nothing";
}

}  // namespace
}  // namespace zttest
