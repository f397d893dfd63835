// The log and process program: event log, process table, starts and stops.
#include <gtest/gtest.h>

#include "admin/model/stubs/lambda_stubs.h"
#include "tests/admin/model/stubs/stubs_fixture.h"

namespace zttest {
namespace {

// Calls the client stubs of the log and process program over a TCP connection and holds their
// answers against the state of the test server's first host. Some tests prepare that state
// directly through WithHost, others send requests and read back what arrived, either with a second
// stub or from the change log. A stub answers a pointer, null on failure, so the pointer is
// asserted before it is followed. Process tables come back with entries of their own, which Free
// releases after the last look at them.
class LambdaStubs : public StubsTest {};

ts_l_process Entry(int slot, const std::string& command, const std::string& directory) {
  ts_l_process p{};
  p.slot = slot;
  p.pid = 1000 + slot;
  p.status = 1;
  // The copy stops at the field's width: a text of exactly 64 characters fills the command with no
  // terminator, while a shorter one is ended by the zeros from p{}.
  std::memcpy(p.command, command.data(), std::min(command.size(), sizeof p.command));
  std::memcpy(p.directory, directory.data(), std::min(directory.size(), sizeof p.directory));
  return p;
}

TEST_F(LambdaStubs, EventLogIsNumberedFromOne) {
  l_event_rec event{};
  Put(event.originator_id, "theta");
  event.originator_type = 3;
  event.time = 1000;
  event.severity = 2;
  // The literal is split after \xFC because b and e are hex digits too and would be swallowed by
  // the escape.
  Put(event.message_text, "Leitung \xFC" "berlastet");
  ASSERT_NE(l_proc2_1(&event, lambda_.get()), nullptr);
  event.time = 2000;
  ASSERT_NE(l_proc2_1(&event, lambda_.get()), nullptr);
  int32_t* count = l_get_nr_recs_1(nullptr, lambda_.get());
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(*count, 2);
  // Numbers count from one, so 2 is the record sent second, with time 2000; counted from zero it
  // would lie past the end.
  int32_t number = 2;
  l_event_rec* got = l_get_rec_1(&number, lambda_.get());
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->time, 2000);
  EXPECT_EQ(FieldText(got->message_text), "Leitung \xFC" "berlastet");
  EXPECT_EQ(FieldText(got->originator_id), "theta");
}

TEST_F(LambdaStubs, FullWidthTextsAreReadWithinTheirWidth) {
  server().WithHost(kHost, [](HostState& h) {
    ts_l_event_rec e{};
    // Written straight into the host's state with no terminator in either text, so a reader that
    // looks for a zero would run on into the next field.
    std::memset(e.originator_id, 'o', sizeof e.originator_id);
    std::memset(e.message_text, 'm', sizeof e.message_text);
    e.value1 = 99;
    h.admin.lambda.events.push_back(e);
    h.admin.lambda.processes.push_back(Entry(1, std::string(64, 'c'), std::string(64, 'd')));
  });
  int32_t one = 1;
  l_event_rec* event = l_get_rec_1(&one, lambda_.get());
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(FieldText(event->message_text), std::string(121, 'm'));
  EXPECT_EQ(FieldText(event->originator_id), std::string(11, 'o'));
  EXPECT_EQ(event->value1, 99) << "the field after a full text is intact";
  l_ps_o* table = l_ps_1(nullptr, lambda_.get());
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->count, 1u);
  EXPECT_EQ(FieldText(table->entries[0].command), std::string(64, 'c'));
  EXPECT_EQ(FieldText(table->entries[0].directory), std::string(64, 'd'));
  Free(xdr_l_ps_o, table);
}

TEST_F(LambdaStubs, ProcessTablesOfAnySize) {
  for (size_t size : {0u, 1u, 300u}) {
    server().WithHost(kHost, [&](HostState& h) {
      // The host keeps its state between rounds; without the clear the last table would hold 1 +
      // 300 entries.
      h.admin.lambda.processes.clear();
      for (size_t i = 0; i < size; ++i)
        h.admin.lambda.processes.push_back(Entry(static_cast<int>(i), "vovor", "/usr/zentra/bin"));
    });
    l_ps_o* table = l_ps_1(nullptr, lambda_.get());
    ASSERT_NE(table, nullptr) << size;
    ASSERT_EQ(table->count, size);
    // size is unsigned, so size - 1 for the empty table would wrap to a huge index.
    if (size) {
      EXPECT_EQ(table->entries[size - 1].slot, static_cast<int32_t>(size - 1));
      EXPECT_EQ(FieldText(table->entries[0].command), "vovor");
    }
    Free(xdr_l_ps_o, table);
  }
}

TEST_F(LambdaStubs, AnAbsurdTableCountFailsCleanly) {
  // A count of two thousand million entries and only one entry behind it.
  std::vector<uint8_t> reply = {0x77, 0x35, 0x94, 0x00};
  // One entry is 3 numbers and 2 texts of 64 characters, each in a 4-byte unit: 131 units or 524
  // bytes, 528 with the count.
  reply.resize(reply.size() + 4 * (3 + 64 + 64), 0);
  server().SetFault("lambda", 6, Fault::RawReply(reply));
  EXPECT_EQ(l_ps_1(nullptr, lambda_.get()), nullptr);
}

TEST_F(LambdaStubs, StartsAndStopsAreLoggedInOrder) {
  l_name name;
  Put(name, "vovor");
  l_long_name longName;
  Put(longName, "/usr/zentra/bin/faxfilter --daemon");
  ASSERT_NE(l_start_1(nullptr, lambda_.get()), nullptr);
  ASSERT_NE(l_start_proc_1(&name, lambda_.get()), nullptr);
  ASSERT_NE(l_stop_proc_1(&name, lambda_.get()), nullptr);
  // The buffer is reused: fax1 is shorter than vovor, and a leftover r would show in the log.
  Put(name, "fax1");
  ASSERT_NE(l_start_dev_1(&name, lambda_.get()), nullptr);
  ASSERT_NE(l_stop_dev_1(&name, lambda_.get()), nullptr);
  Put(name, "smtpgw");
  ASSERT_NE(l_start_gw_1(&name, lambda_.get()), nullptr);
  ASSERT_NE(l_stop_gw_1(&name, lambda_.get()), nullptr);
  Put(name, "cron");
  ASSERT_NE(l_start_cmd_1(&name, lambda_.get()), nullptr);
  ASSERT_NE(l_stop_cmd_1(&name, lambda_.get()), nullptr);
  ASSERT_NE(l_start_longcmd_1(&longName, lambda_.get()), nullptr);
  ASSERT_NE(l_stop_longcmd_1(&longName, lambda_.get()), nullptr);
  ASSERT_NE(l_stop_1(nullptr, lambda_.get()), nullptr);
  // The log is compared as a whole: twelve calls, twelve lines, and a missing, extra or swapped
  // one fails.
  EXPECT_EQ(ChangeLog(),
            (std::vector<std::string>{"lambda start", "lambda start_proc vovor", "lambda stop_proc vovor",
                                      "lambda start_dev fax1", "lambda stop_dev fax1", "lambda start_gw smtpgw",
                                      "lambda stop_gw smtpgw", "lambda start_cmd cron", "lambda stop_cmd cron",
                                      "lambda start_longcmd /usr/zentra/bin/faxfilter --daemon",
                                      "lambda stop_longcmd /usr/zentra/bin/faxfilter --daemon", "lambda stop"}));
}

TEST_F(LambdaStubs, ProceduresNoClassCalls) {
  EXPECT_NE(l_proc1_1(nullptr, lambda_.get()), nullptr);
  l_triple triple{1, 2, 3};
  EXPECT_NE(l_proc5_1(&triple, lambda_.get()), nullptr);
  // The stubs can stand in one list because they share a signature; one with another argument type
  // would not compile here.
  for (auto stub : {l_proc11_1, l_proc15_1, l_proc16_1, l_proc22_1, l_proc23_1}) {
    bool_t* answer = stub(nullptr, lambda_.get());
    ASSERT_NE(answer, nullptr);
    EXPECT_TRUE(*answer);
  }
  l_name_flag nameFlag{};
  Put(nameFlag.name, "p14");
  nameFlag.flag = TRUE;
  EXPECT_NE(l_proc14_1(&nameFlag, lambda_.get()), nullptr);
  EXPECT_NE(l_proc19_1(nullptr, lambda_.get()), nullptr);
  char text[] = "eine Zeile ohne Grenze";
  l_text_i textArg{text};
  l_flag_number* r20 = l_proc20_1(&textArg, lambda_.get());
  ASSERT_NE(r20, nullptr);
  // 22 is the number of characters in the text sent.
  EXPECT_EQ(r20->number, 22);
  l_text_request request{text, 20, 1};
  l_text_answer* r21 = l_proc21_1(&request, lambda_.get());
  ASSERT_NE(r21, nullptr);
  EXPECT_EQ(r21->value, 21);
  EXPECT_EQ(FieldText(r21->text), text);
  int32_t value = 28;
  EXPECT_NE(l_proc28_1(&value, lambda_.get()), nullptr);
  l_quadruple* r29 = l_proc29_1(nullptr, lambda_.get());
  ASSERT_NE(r29, nullptr);
  EXPECT_EQ(r29->value4, 4);
  EXPECT_EQ(ChangeLog(), (std::vector<std::string>{"lambda proc5 1/2/3", "lambda proc14 on p14", "lambda proc28 28"}));
}

}  // namespace
}  // namespace zttest
