// The device server's procedures.
#include <gtest/gtest.h>

#include "admin/model/stubs/theta_stubs.h"
#include "tests/admin/model/stubs/stubs_fixture.h"

namespace zttest {
namespace {

// Sends records to the device server program through its client stubs and checks what comes back
// against what was put in. One test stores a line's state and reads it again by name and in a
// list; the other goes through procedures that take or return further records. Stubs answer null
// on failure, and results that carry lists are released with Free after the last read.
class ThetaStubs : public StubsTest {};

TEST_F(ThetaStubs, LineStatusIsStoredAndReadBack) {
  t_line_status status{};
  Put(status.device, "fax1");
  // With the top bit set the value is 2147483649 unsigned, and would be -2147483647 if a signed
  // type crept in.
  status.state = 0x80000001u;
  bool_t* done = t_put_trstat_1(&status, theta_.get());
  ASSERT_NE(done, nullptr);
  EXPECT_TRUE(*done);
  a_userid name;
  Put(name, "fax1");
  u_int* state = t_proc6_1(&name, theta_.get());
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(*state, 0x80000001u) << "the state is unsigned on the wire";
  int32_t zero = 0;
  t_proc3_o* lines = t_proc3_1(&zero, theta_.get());
  ASSERT_NE(lines, nullptr);
  ASSERT_NE(lines->list, nullptr);
  EXPECT_EQ(FieldText(lines->list->id), "fax1");
  Free(xdr_t_proc3_o, lines);
  EXPECT_EQ(ChangeLog(), (std::vector<std::string>{"theta put_trstat fax1=2147483649"}));
}

TEST_F(ThetaStubs, ProceduresNoClassCallsCarryTheirRecords) {
  EXPECT_NE(t_proc1_1(nullptr, theta_.get()), nullptr);
  EXPECT_NE(t_proc9_1(nullptr, theta_.get()), nullptr);
  int32_t two = 2;
  t_proc2_o* blocks = t_proc2_1(&two, theta_.get());
  ASSERT_NE(blocks, nullptr);
  ASSERT_NE(blocks->list, nullptr);
  EXPECT_EQ(blocks->list->block[0], 'A');
  Free(xdr_t_proc2_o, blocks);

  t_name_number nn{};
  Put(nn.name, "n4");
  nn.number = 13;
  EXPECT_NE(t_proc4_1(&nn, theta_.get()), nullptr);
  a_userid id;
  Put(id, "fax7");
  t_rec7* r7 = t_proc7_1(&id, theta_.get());
  ASSERT_NE(r7, nullptr);
  EXPECT_EQ(FieldText(r7->id), "fax7");
  EXPECT_EQ(r7->value, 7);
  t_rec8 r8{};
  Put(r8.id1, "a");
  Put(r8.id2, "b");
  EXPECT_NE(t_proc8_1(&r8, theta_.get()), nullptr);
  t_rec10 r10{};
  Put(r10.id, "r10");
  Put(r10.text, "zehn");
  EXPECT_NE(t_proc10_1(&r10, theta_.get()), nullptr);
  EXPECT_NE(t_proc12_1(&r10, theta_.get()), nullptr);
  t_rec10_ll_o* list = t_proc11_1(&id, theta_.get());
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->list, nullptr);
  EXPECT_EQ(FieldText(list->list->rec.text), "proc11");
  EXPECT_EQ(list->value, 1);
  Free(xdr_t_rec10_ll_o, list);
  t_rec10* r13 = t_proc13_1(&nn, theta_.get());
  ASSERT_NE(r13, nullptr);
  // 13 is the number sent in nn, unchanged since the call of proc4 above.
  EXPECT_EQ(r13->value1, 13);
  bool_t flag = TRUE;
  EXPECT_NE(t_proc14_1(&flag, theta_.get()), nullptr);
  a_proc1009_i p15{};
  p15.version = 0;
  a_proc1009_o* r15 = t_proc15_1(&p15, theta_.get());
  ASSERT_NE(r15, nullptr);
  Free(xdr_a_proc1009_o, r15);
  // Four of the twelve calls leave a line: 4, 8, 10 and 12. The others must add nothing, as the
  // whole log is compared.
  EXPECT_EQ(ChangeLog(), (std::vector<std::string>{"theta proc4 n4", "theta proc8 a/b", "theta proc10 r10",
                                                   "theta proc12 r10"}));
}

}  // namespace
}  // namespace zttest
