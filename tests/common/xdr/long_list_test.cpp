// Lists of 100,000 items in one record, as a large installation answers
// (groups are next-first lists, journals value-first ones): the test
// server's routines encode, decode and free them without recursing per
// node, and ours read them back in order.
#include <gtest/gtest.h>
#include <rpc/rpc.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>

#include "common/xdr/document_records.h"
#include "common/xdr/install_records.h"
#include "documents.h"
#include "common/xdr/xdr_conventions.h"
#include "installation.h"
#include "tests/common/xdr/xdr_buffer.h"

namespace {

constexpr int kItems = 100000;

// Builds kItems nodes of rpcgen's list with set(node, i), sends them with
// rpcgen's routine, reads them with ours and checks each in order with
// matches(node, i), then reads them with rpcgen's routine and sends them to
// the same bytes again; each record is freed with its own routine.
template <typename Theirs, typename Ours, typename Set, typename Matches>
void ThroughBothRoutines(bool_t (*theirs_routine)(XDR*, Theirs*), bool_t (*ours_routine)(XDR*, Ours*),
                         Set set, Matches matches) {
  using TheirNode = std::remove_pointer_t<decltype(Theirs::list)>;
  using OurNode = std::remove_pointer_t<decltype(Ours::list)>;
  constexpr size_t kCapacity = size_t{64} << 20;
  Theirs theirs{};
  theirs.count = kItems;
  TheirNode** link = &theirs.list;
  for (int i = 0; i < kItems; ++i) {
    *link = static_cast<TheirNode*>(std::calloc(1, sizeof(TheirNode)));
    ASSERT_NE(*link, nullptr);
    set(*link, i);
    link = &(*link)->next;
  }
  bool ok = false;
  const auto wire = xdrtest::Encode([&](XDR* x) { return theirs_routine(x, &theirs); }, &ok, kCapacity);
  ASSERT_TRUE(ok);

  Ours ours{};
  ASSERT_TRUE(xdrtest::Decode(wire, [&](XDR* x) { return ours_routine(x, &ours); }));
  int n = 0;
  bool in_order = true;
  for (const OurNode* node = ours.list; node != nullptr; node = node->next, ++n) {
    in_order = in_order && matches(*node, n);
  }
  EXPECT_EQ(n, kItems);
  EXPECT_TRUE(in_order);
  xdr_free(ztxdr::Proc(ours_routine), reinterpret_cast<char*>(&ours));

  Theirs again{};
  ASSERT_TRUE(xdrtest::Decode(wire, [&](XDR* x) { return theirs_routine(x, &again); }));
  EXPECT_EQ(xdrtest::Encode([&](XDR* x) { return theirs_routine(x, &again); }, &ok, kCapacity), wire);
  xdr_free(ztxdr::Proc(theirs_routine), reinterpret_cast<char*>(&again));
  xdr_free(ztxdr::Proc(theirs_routine), reinterpret_cast<char*>(&theirs));
}

std::string GroupName(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "G%07d", i);
  return name;
}

TEST(LongList, HundredThousandGroupsGoThroughTheServersRoutinesAndOurs) {
  ThroughBothRoutines(
      xdr_ts_a_get_groups_o, xdr_a_get_groups_o,
      [](ts_o_group_node* node, int i) { GroupName(i).copy(node->group.name, sizeof node->group.name - 1); },
      [](const o_group_node& node, int i) { return node.group.name == GroupName(i); });
}

TEST(LongList, HundredThousandJournalDocumentsGoThroughTheServersRoutinesAndOurs) {
  ThroughBothRoutines(
      xdr_ts_a_get_e_o, xdr_a_get_e_o, [](ts_a_e_node* node, int i) { node->rec.faxid = i + 1; },
      [](const a_e_node& node, int i) { return node.rec.faxid == i + 1; });
}

}  // namespace
