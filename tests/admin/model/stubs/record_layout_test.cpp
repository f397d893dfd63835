// The object model's own records against the test server's: each record,
// filled with a distinct value per field, must go on the wire byte for
// byte as the test server's routine (written from the record tables, not
// from ours) puts it, and read back from those bytes into the same fields.
#include <gtest/gtest.h>

#include <rpc/rpc.h>

#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "admin/model/records/lambda_records.h"
#include "admin/model/records/theta_records.h"
#include "admin/model/records/vovor_records.h"
#include "lambda.h"
#include "tests/admin/model/stubs/stubs_fixture.h"
#include "theta.h"
#include "vovor.h"

namespace {

using zttest::Put;

using zttest::Decode;
using zttest::Encode;

// "same" or where the two byte strings part, in 4-byte units.
std::string Compare(const std::vector<uint8_t>& ours, const std::vector<uint8_t>& theirs) {
  if (ours == theirs) return "same";
  // If one string is the beginning of the other, the index stops at the shorter length and the
  // sizes in the text tell them apart. Otherwise a first difference at byte 46, say, is reported
  // as unit 11.
  size_t i = 0;
  while (i < ours.size() && i < theirs.size() && ours[i] == theirs[i]) ++i;
  return "differ from unit " + std::to_string(i / 4) + " (sizes " + std::to_string(ours.size()) + " and " +
         std::to_string(theirs.size()) + ")";
}

// fill(record, done) sets every field of either record (the field names
// are the same) and calls done() while what it points to is alive.
template <typename Ours, typename Theirs, typename Fill>
std::function<void()> Layout(const char* name, bool_t (*ours)(XDR*, Ours*), bool_t (*theirs)(XDR*, Theirs*),
                             Fill fill) {
  // The check runs later, from the table of the test that built it, so the two routines and the
  // fill are captured by value. Control then goes: fill both records, encode each, compare, decode
  // the server's bytes with our routine and encode once more.
  return [=] {
    SCOPED_TRACE(name);
    Ours mine{};
    Theirs server{};
    std::vector<uint8_t> sent, expected;
    // Encoding happens inside the callback because fill may hang nodes or texts from its own stack
    // on the record; once it returns, those pointers dangle.
    fill(mine, [&] { sent = Encode(ours, &mine); });
    fill(server, [&] { expected = Encode(theirs, &server); });
    // Two empty strings would compare as the same, so an empty reference must stop the case here.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(Compare(sent, expected), "same") << "what we send";
    Ours back{};
    // A failed assertion returns from this closure only; the loop in the test still runs the
    // remaining records.
    ASSERT_TRUE(Decode(ours, expected, &back));
    // Our encoder has just been held against the server's order, so encoding the decoded record
    // again shows whether each value went into the field it belongs to.
    EXPECT_EQ(Compare(Encode(ours, &back), expected), "same") << "what we read lands in other fields";
    // Releases the nodes and texts that decoding attached to back; back itself is on the stack.
    xdr_free(reinterpret_cast<xdrproc_t>(ours), reinterpret_cast<char*>(&back));
  };
}

// Turns the type of a list pointer into its node type, so one generic fill can declare the right
// node for our record and for the server's.
template <typename List>
using NodeOf = std::remove_pointer_t<List>;

TEST(RecordLayout, MasterRecordsMatchTheServersFieldOrder) {
  // The texts within a record differ from field to field: two fields of equal width that changed
  // places would leave the size alone but not the bytes.
  const std::function<void()> cases[] = {
      Layout("o_user_key", xdr_o_user_key, xdr_ts_o_user_key,
             [](auto& r, auto done) {
               Put(r.host, "host-a");
               Put(r.user, "user-b");
               done();
             }),
      Layout("o_cha_admpw_i", xdr_o_cha_admpw_i, xdr_ts_o_cha_admpw_i,
             [](auto& r, auto done) {
               Put(r.old_password, "old-a");
               Put(r.new_password, "new-b");
               done();
             }),
      Layout("o_get_pi_ll_o", xdr_o_get_pi_ll_o, xdr_ts_o_get_pi_ll_o,
             [](auto& r, auto done) {
               NodeOf<decltype(r.list)> node{};
               Put(node.server.host, "host-a");
               Put(node.server.name, "name-b");
               // The count says 7 with one node behind it: it travels as a number of its own, and
               // the end of the list does not depend on it.
               r.count = 7;
               r.list = &node;
               done();
             }),
      Layout("o_proc2_o", xdr_o_proc2_o, xdr_ts_o_proc2_o,
             [](auto& r, auto done) {
               NodeOf<decltype(r.list)> node{};
               // Each byte holds its own index, so a block shifted by one position differs.
               for (size_t i = 0; i < sizeof node.block; ++i) node.block[i] = static_cast<char>(i);
               r.value1 = 11;
               r.value2 = 22;
               r.list = &node;
               done();
             }),
      Layout("o_proc42_i", xdr_o_proc42_i, xdr_ts_o_proc42_i,
             [](auto& r, auto done) {
               Put(r.id, "id-a");
               Put(r.text, "text-b");
               done();
             }),
      Layout("o_proc42_o", xdr_o_proc42_o, xdr_ts_o_proc42_o,
             [](auto& r, auto done) {
               Put(r.host, "host-a");
               Put(r.id1, "id1-b");
               Put(r.id2, "id2-c");
               done();
             }),
      Layout("o_proc47_o", xdr_o_proc47_o, xdr_ts_o_proc47_o,
             [](auto& r, auto done) {
               NodeOf<decltype(r.list)> node{};
               Put(node.entry.host, "host-a");
               Put(node.entry.id, "id-b");
               Put(node.entry.text, "text-c");
               r.count = 1;
               r.list = &node;
               done();
             }),
      Layout("o_proc52_i", xdr_o_proc52_i, xdr_ts_o_proc52_i,
             [](auto& r, auto done) {
               // Two pairs of host and key: with four different texts, a routine that sends both
               // hosts first where the other sends pair by pair is caught.
               Put(r.host1, "host1-a");
               Put(r.key1, "key1-b");
               Put(r.host2, "host2-c");
               Put(r.key2, "key2-d");
               done();
             }),
      Layout("o_proc53_i", xdr_o_proc53_i, xdr_ts_o_proc53_i,
             [](auto& r, auto done) {
               Put(r.host, "host-a");
               Put(r.key1, "key1-b");
               Put(r.key2, "key2-c");
               done();
             }),
      Layout("o_proc53_o", xdr_o_proc53_o, xdr_ts_o_proc53_o,
             [](auto& r, auto done) {
               NodeOf<decltype(r.list)> node{};
               // A list inside a list entry: the inner node type is taken from the outer node's
               // own field, and both nodes live until done() has encoded them.
               NodeOf<decltype(node.entry.ids)> id{};
               Put(id.id, "id-b");
               Put(node.entry.host, "host-a");
               node.entry.ids = &id;
               r.list = &node;
               r.flag = TRUE;
               done();
             }),
      Layout("o_proc57_i", xdr_o_proc57_i, xdr_ts_o_proc57_i,
             [](auto& r, auto done) {
               Put(r.host, "host-a");
               // A negative number shows whether the sign survives into the full unit.
               r.value = -2;
               done();
             }),
      Layout("o_proc76_i", xdr_o_proc76_i, xdr_ts_o_proc76_i,
             [](auto& r, auto done) {
               Put(r.host, "host-a");
               Put(r.id1, "id1-b");
               Put(r.id2, "id2-c");
               r.value = 4;
               done();
             }),
      Layout("o_proc84_i", xdr_o_proc84_i, xdr_ts_o_proc84_i,
             [](auto& r, auto done) {
               Put(r.id, "id-a");
               r.value = 99;
               done();
             }),
      Layout("o_proc89_i", xdr_o_proc89_i, xdr_ts_o_proc89_i,
             [](auto& r, auto done) {
               Put(r.text, "text-a");
               Put(r.id, "id-b");
               r.flag = TRUE;
               done();
             }),
  };
  for (const auto& check : cases) check();
}

// Two records whose fields the server's table names flat.
TEST(RecordLayout, NestedMasterRecordsMatchTheServersFieldOrder) {
  // Our record nests the mail user in a member of its own, while the server's has the fields flat.
  // XDR writes no mark where a struct begins or ends, so the bytes must agree all the same.
  o_proc83_i muser{};
  Put(muser.muser.mail, "jo@example.org");
  muser.value = 5;
  ts_o_proc83_i muser_ts{};
  Put(muser_ts.mail, "jo@example.org");
  muser_ts.value = 5;
  EXPECT_EQ(Compare(Encode(xdr_o_proc83_i, &muser), Encode(xdr_ts_o_proc83_i, &muser_ts)), "same");

  ts_o_proc89_o entry_ts{};
  Put(entry_ts.tebu, "tebu-a");
  Put(entry_ts.entry, "entry-b");
  Put(entry_ts.name, "name-c");
  Put(entry_ts.number, "number-d");
  Put(entry_ts.text, "text-e");
  entry_ts.flag = TRUE;
  entry_ts.net_type = 3;
  entry_ts.status = -7;
  // This record is taken the other way: the server's bytes are decoded by our routine and checked
  // field by field, since a shared fill cannot name both the nested and the flat fields.
  const std::vector<uint8_t> bytes = Encode(xdr_ts_o_proc89_o, &entry_ts);
  o_proc89_o entry{};
  ASSERT_TRUE(Decode(xdr_o_proc89_o, bytes, &entry));
  EXPECT_EQ(ztxdr::FieldText(entry.entry.tebu), "tebu-a");
  EXPECT_EQ(ztxdr::FieldText(entry.entry.entry), "entry-b");
  EXPECT_EQ(ztxdr::FieldText(entry.entry.name), "name-c");
  EXPECT_EQ(ztxdr::FieldText(entry.entry.number), "number-d");
  EXPECT_EQ(ztxdr::FieldText(entry.entry.text), "text-e");
  EXPECT_EQ(entry.entry.flag, TRUE);
  EXPECT_EQ(entry.status, -7);
  // Also covers net_type, which is set to 3 above and not read by name.
  EXPECT_EQ(Compare(Encode(xdr_o_proc89_o, &entry), bytes), "same");
}

TEST(RecordLayout, ProcessAndDeviceServerRecordsMatchTheServersFieldOrder) {
  // The same check for the records of the log and process program and of the device server. Layout
  // deduces both record types from the two routines, so a fill names no type and works on
  // whichever record it is handed.
  const std::function<void()> cases[] = {
      Layout("l_event_rec", xdr_l_event_rec, xdr_ts_l_event_rec,
             [](auto& r, auto done) {
               Put(r.originator_id, "origin-a");
               // The eight numbers of this record are all different, so two that changed places
               // alter the bytes though not the size.
               r.originator_type = 1;
               r.time = 2;
               r.message_class = 3;
               r.severity = 4;
               Put(r.message_text, "text-b");
               r.value1 = 5;
               r.value2 = 6;
               r.value3 = 7;
               r.value4 = 8;
               done();
             }),
      Layout("l_triple", xdr_l_triple, xdr_ts_l_triple,
             [](auto& r, auto done) {
               r.value1 = 1;
               r.value2 = 2;
               r.value3 = 3;
               done();
             }),
      Layout("l_name_flag", xdr_l_name_flag, xdr_ts_l_name_flag,
             [](auto& r, auto done) {
               Put(r.name, "theta");
               r.flag = TRUE;
               done();
             }),
      Layout("l_process", xdr_l_process, xdr_ts_l_process,
             [](auto& r, auto done) {
               r.slot = 1;
               r.pid = 2;
               r.status = -1;
               Put(r.command, "command-a");
               Put(r.directory, "theta/b");
               done();
             }),
      Layout("l_flag_number", xdr_l_flag_number, xdr_ts_l_flag_number,
             [](auto& r, auto done) {
               r.flag = TRUE;
               r.number = 42;
               done();
             }),
      Layout("l_text_request", xdr_l_text_request, xdr_ts_l_text_request,
             [](auto& r, auto done) {
               // The text is a pointer here, not a fixed field, and the array it points to ends
               // with this function; done() must come first.
               char text[] = "a request";
               r.text = text;
               r.value1 = 1;
               r.value2 = 2;
               done();
             }),
      Layout("l_text_answer", xdr_l_text_answer, xdr_ts_l_text_answer,
             [](auto& r, auto done) {
               r.flag = TRUE;
               r.value = 3;
               Put(r.text, "an answer");
               done();
             }),
      Layout("l_quadruple", xdr_l_quadruple, xdr_ts_l_quadruple,
             [](auto& r, auto done) {
               r.value1 = 1;
               r.value2 = 2;
               r.value3 = 3;
               r.value4 = 4;
               done();
             }),
      Layout("t_line_status", xdr_t_line_status, xdr_ts_t_line_status,
             [](auto& r, auto done) {
               Put(r.device, "fax-a");
               r.state = 3;
               done();
             }),
      Layout("t_name_number", xdr_t_name_number, xdr_ts_t_name_number,
             [](auto& r, auto done) {
               Put(r.name, "name-a");
               r.number = 9;
               done();
             }),
      Layout("t_rec7", xdr_t_rec7, xdr_ts_t_rec7,
             [](auto& r, auto done) {
               Put(r.host, "host-a");
               Put(r.id, "id-b");
               r.value = 5;
               Put(r.text, "text-c");
               done();
             }),
      Layout("t_rec8", xdr_t_rec8, xdr_ts_t_rec8,
             [](auto& r, auto done) {
               Put(r.id1, "id1-a");
               Put(r.host, "host-b");
               Put(r.id2, "id2-c");
               r.value = 5;
               Put(r.text, "text-d");
               done();
             }),
      Layout("t_rec10_ll_o", xdr_t_rec10_ll_o, xdr_ts_t_rec10_ll_o,
             [](auto& r, auto done) {
               NodeOf<decltype(r.list)> node{};
               // The entry's fields sit in a member rec of the node, unlike t_proc3_o below, where
               // the id is in the node itself.
               Put(node.rec.id, "id-a");
               node.rec.value1 = 1;
               node.rec.value2 = 2;
               Put(node.rec.text, "text-b");
               r.list = &node;
               r.value = 3;
               done();
             }),
      Layout("t_proc3_o", xdr_t_proc3_o, xdr_ts_t_proc3_o,
             [](auto& r, auto done) {
               NodeOf<decltype(r.list)> node{};
               Put(node.id, "id-a");
               r.count = 1;
               r.list = &node;
               done();
             }),
  };
  for (const auto& check : cases) check();
}

}  // namespace
