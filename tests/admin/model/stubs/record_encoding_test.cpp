// Wire sizes and layouts of the object model's own records.
#include <gtest/gtest.h>

#include <rpc/rpc.h>

#include <vector>

#include "admin/model/records/lambda_records.h"
#include "admin/model/records/theta_records.h"
#include "admin/model/records/vovor_records.h"
#include "tests/admin/model/stubs/stubs_fixture.h"

namespace {

using zttest::Decode;
using zttest::Encode;

// Reads the 4-byte unit at the index, highest byte first, as a signed number: FF FF FF E4 gives
// -28. The shifted bytes are widened to unsigned first, as 0x80 or more shifted by 24 would not
// fit an int. The caller must pass an index whose four bytes exist.
int32_t Unit(const std::vector<uint8_t>& bytes, size_t index) {
  const uint8_t* p = &bytes[index * 4];
  return static_cast<int32_t>(uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]);
}

TEST(RecordEncoding, DeviceAndTypeRecordsHaveTheirWireSizes) {
  o_faxl old{};
  a_faxl_new v0{};
  v0.version = 0;
  a_faxl_new v1{};
  v1.version = 1;
  o_faxg type{};
  EXPECT_EQ(Encode(xdr_o_faxl, &old).size(), 1332u);
  // The leading 4 is the version number, sent ahead of the body it selects; the body of version 1
  // is 124 bytes longer than that of version 0.
  EXPECT_EQ(Encode(xdr_a_faxl_new, &v0).size(), 4u + 2312u);
  EXPECT_EQ(Encode(xdr_a_faxl_new, &v1).size(), 4u + 2436u);
  EXPECT_EQ(Encode(xdr_o_faxg, &type).size(), 184u);
}

TEST(RecordEncoding, UnknownVersionsFailToDecode) {
  // Room for the longest body, so a refusal comes from the version and not from running out of
  // bytes.
  std::vector<uint8_t> bytes(4 + 2436, 0);
  bytes[3] = 2;  // version 2
  a_faxl_new device{};
  EXPECT_FALSE(Decode(xdr_a_faxl_new, bytes, &device));
  a_route_new route{};
  EXPECT_FALSE(Decode(xdr_a_route_new, bytes, &route));
  a_del_faxl_new_i key{};
  bytes[3] = 1;  // only version 0 exists
  EXPECT_FALSE(Decode(xdr_a_del_faxl_new_i, bytes, &key));
}

TEST(RecordEncoding, FixedFieldsTravelAtFullWidth) {
  a_userid name;
  zttest::Put(name, "abc");
  std::vector<uint8_t> bytes = Encode(xdr_a_userid, &name[0]);
  EXPECT_EQ(bytes.size(), 44u);
  l_name process;
  zttest::Put(process, "vovor");
  bytes = Encode(xdr_l_name, &process[0]);
  ASSERT_EQ(bytes.size(), 44u) << "11 units";
  EXPECT_EQ(Unit(bytes, 0), 'v');
  EXPECT_EQ(Unit(bytes, 4), 'r');
  EXPECT_EQ(Unit(bytes, 5), 0);
  l_name high;
  // 0xE4 is 228, which a signed char holds as 228 - 256 = -28.
  zttest::Put(high, "\xE4");
  bytes = Encode(xdr_l_name, &high[0]);
  EXPECT_EQ(Unit(bytes, 0), -28) << "characters travel sign-extended";
}

TEST(RecordEncoding, ListsGoOutLastFirstAndComeBackInOrder) {
  o_faxl_node nodes[3] = {};
  zttest::Put(nodes[0].device.line_id, "first");
  zttest::Put(nodes[1].device.line_id, "second");
  zttest::Put(nodes[2].device.line_id, "third");
  nodes[0].next = &nodes[1];
  nodes[1].next = &nodes[2];
  a_get_faxl_ll_o list{3, &nodes[0]};
  std::vector<uint8_t> bytes = Encode(xdr_a_get_faxl_ll_o, &list);
  // Unit 0 is the count. Then comes a 1 for each node that follows and a 0 after the last, because
  // a node sends its next pointer before its own device; the devices therefore unwind from the
  // third back to the first.
  EXPECT_EQ(Unit(bytes, 1), 1);
  EXPECT_EQ(Unit(bytes, 2), 1);
  EXPECT_EQ(Unit(bytes, 3), 1);
  EXPECT_EQ(Unit(bytes, 4), 0);
  EXPECT_EQ(Unit(bytes, 5), 't') << "the third record comes first";
  a_get_faxl_ll_o back{};
  ASSERT_TRUE(Decode(xdr_a_get_faxl_ll_o, bytes, &back));
  std::vector<std::string> order;
  for (o_faxl_node* n = back.list; n; n = n->next) order.push_back(FieldText(n->device.line_id));
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third"}));
  xdr_free(ztxdr::Proc(xdr_a_get_faxl_ll_o), reinterpret_cast<char*>(&back));
}

TEST(RecordEncoding, ProcessTableAndTheUnusedThetaRecords) {
  l_process entries[2] = {};
  // Only the second entry is marked, so entries read back at the wrong distance would miss the 5.
  entries[1].slot = 5;
  l_ps_o table{2, entries};
  std::vector<uint8_t> bytes = Encode(xdr_l_ps_o, &table);
  EXPECT_EQ(bytes.size(), 4u + 2 * 4 * (3 + 64 + 64));
  l_ps_o back{};
  ASSERT_TRUE(Decode(xdr_l_ps_o, bytes, &back));
  ASSERT_EQ(back.count, 2u);
  EXPECT_EQ(back.entries[1].slot, 5);
  xdr_free(ztxdr::Proc(xdr_l_ps_o), reinterpret_cast<char*>(&back));

  t_short_long pair{-3, 70000};
  bytes = Encode(xdr_t_short_long, &pair);
  ASSERT_EQ(bytes.size(), 8u);
  EXPECT_EQ(Unit(bytes, 0), -3);
  // An empty list is a single zero unit, and the number 9 follows directly.
  t_proc1009_ll_o empty{nullptr, 9};
  bytes = Encode(xdr_t_proc1009_ll_o, &empty);
  ASSERT_EQ(bytes.size(), 8u);
  EXPECT_EQ(Unit(bytes, 0), 0);
  EXPECT_EQ(Unit(bytes, 1), 9);
}

}  // namespace
