// Lists of 100,000 items in one record, as a large installation answers
// (groups are next-first lists, journals value-first ones): the test
// server's routines encode, decode and free them without recursing per
// node, and ours read them back in order.
#include <gtest/gtest.h>
#include <rpc/rpc.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/xdr/document_records.h"
#include "common/xdr/install_records.h"
#include "documents.h"
#include "common/xdr/xdr_conventions.h"
#include "installation.h"
#include "tests/common/xdr/xdr_buffer.h"

namespace {

constexpr int kGroups = 100000;

std::string GroupName(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "G%07d", i);
  return name;
}

TEST(LongList, HundredThousandGroupsGoThroughTheServersRoutinesAndOurs) {
  ts_a_get_groups_o theirs{};
  theirs.count = kGroups;
  ts_o_group_node** link = &theirs.list;
  for (int i = 0; i < kGroups; ++i) {
    *link = static_cast<ts_o_group_node*>(std::calloc(1, sizeof(ts_o_group_node)));
    ASSERT_NE(*link, nullptr);
    const std::string name = GroupName(i);
    name.copy((*link)->group.name, sizeof (*link)->group.name - 1);
    link = &(*link)->next;
  }
  bool ok = false;
  const auto wire = xdrtest::Encode([&](XDR* x) { return xdr_ts_a_get_groups_o(x, &theirs); }, &ok,
                                    size_t{32} << 20);
  ASSERT_TRUE(ok);

  a_get_groups_o ours{};
  ASSERT_TRUE(xdrtest::Decode(wire, [&](XDR* x) { return xdr_a_get_groups_o(x, &ours); }));
  int n = 0;
  bool in_order = true;
  for (const o_group_node* node = ours.list; node != nullptr; node = node->next, ++n) {
    in_order = in_order && node->group.name == GroupName(n);
  }
  EXPECT_EQ(n, kGroups);
  EXPECT_TRUE(in_order);
  xdr_free(ztxdr::Proc(xdr_a_get_groups_o), reinterpret_cast<char*>(&ours));

  ts_a_get_groups_o again{};
  ASSERT_TRUE(xdrtest::Decode(wire, [&](XDR* x) { return xdr_ts_a_get_groups_o(x, &again); }));
  EXPECT_EQ(xdrtest::Encode([&](XDR* x) { return xdr_ts_a_get_groups_o(x, &again); }, &ok,
                            size_t{32} << 20),
            wire);
  xdr_free(ztxdr::Proc(xdr_ts_a_get_groups_o), reinterpret_cast<char*>(&again));
  xdr_free(ztxdr::Proc(xdr_ts_a_get_groups_o), reinterpret_cast<char*>(&theirs));
}

TEST(LongList, HundredThousandJournalDocumentsGoThroughTheServersRoutinesAndOurs) {
  ts_a_get_e_o theirs{};
  theirs.count = kGroups;
  ts_a_e_node** link = &theirs.list;
  for (int i = 0; i < kGroups; ++i) {
    *link = static_cast<ts_a_e_node*>(std::calloc(1, sizeof(ts_a_e_node)));
    ASSERT_NE(*link, nullptr);
    (*link)->rec.faxid = i + 1;
    link = &(*link)->next;
  }
  bool ok = false;
  const auto wire = xdrtest::Encode([&](XDR* x) { return xdr_ts_a_get_e_o(x, &theirs); }, &ok,
                                    size_t{64} << 20);
  ASSERT_TRUE(ok);

  a_get_e_o ours{};
  ASSERT_TRUE(xdrtest::Decode(wire, [&](XDR* x) { return xdr_a_get_e_o(x, &ours); }));
  int n = 0;
  bool in_order = true;
  for (const a_e_node* node = ours.list; node != nullptr; node = node->next, ++n) {
    in_order = in_order && node->rec.faxid == n + 1;
  }
  EXPECT_EQ(n, kGroups);
  EXPECT_TRUE(in_order);
  xdr_free(ztxdr::Proc(xdr_a_get_e_o), reinterpret_cast<char*>(&ours));

  ts_a_get_e_o again{};
  ASSERT_TRUE(xdrtest::Decode(wire, [&](XDR* x) { return xdr_ts_a_get_e_o(x, &again); }));
  EXPECT_EQ(xdrtest::Encode([&](XDR* x) { return xdr_ts_a_get_e_o(x, &again); }, &ok,
                            size_t{64} << 20),
            wire);
  xdr_free(ztxdr::Proc(xdr_ts_a_get_e_o), reinterpret_cast<char*>(&again));
  xdr_free(ztxdr::Proc(xdr_ts_a_get_e_o), reinterpret_cast<char*>(&theirs));
}

}  // namespace
