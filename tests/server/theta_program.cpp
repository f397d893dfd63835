// The device server (theta) of one host: the line states it was told, and
// simple answers for the procedures no client here calls, enough to carry
// their records both ways.
#include <algorithm>
#include <cstring>
#include <string>

#include "documents.h"
#include "tests/server/programs.h"
#include "theta.h"
#include "values.h"

namespace zttest {
namespace {

// Answers the calls of theta from the state of one host: a table ties procedure numbers to
// handlers, and each handler gets the call context, a decoded argument and a result to fill. A
// handler that is told to refuse leaves its result as it came, except for the last two, which put
// the refusal code into it. A line state stored by PutLineStatus is what LineStatus and Proc3
// later read, and storing one can also change the process list that lambda keeps for the same
// host.
DeviceServerStore& Theta(CallContext& c) { return c.host.admin.theta; }
void Log(CallContext& c, const std::string& action, const std::string& key) {
  c.host.admin.log.push_back("theta " + action + " " + key);
}

void Nothing(CallContext&, Void&, Void&) {}

// Echoes the number as it came but builds at most eight blocks: 3 gives blocks filled with A, B
// and C, 12 gives value1 12 and the blocks A to H, and a negative number gives no block.
void Proc2(CallContext& c, ts_int_value& in, ts_t_proc2_o& out) {
  if (c.Refusing()) return;
  out.value1 = in.value;
  ListBuilder<ts_t_block101_node> list(&out.list);
  for (int i = 0; i < std::clamp(in.value, 0, 8); ++i) std::memset(list.Append()->block, 'A' + i, 101);
}

// The lines whose state was set, in name order.
void Proc3(CallContext& c, ts_int_value&, ts_t_proc3_o& out) {
  if (c.Refusing()) return;
  ListBuilder<ts_t_userid_node> list(&out.list);
  // The count goes up with each node, so it matches the list only if the result arrives with a
  // count of zero.
  for (const auto& [line, state] : Theta(c).line_states) {
    SetText(list.Append()->id, line);
    ++out.count;
  }
}

void Proc4(CallContext& c, ts_t_name_number& in, ts_bool_value& out) {
  if (c.Refusing()) return;
  Log(c, "proc4", Text(in.name));
  out.value = TRUE;
}

void PutLineStatus(CallContext& c, ts_t_line_status& in, ts_bool_value& out) {
  if (c.Refusing()) return;
  const std::string device = Text(in.device);
  Theta(c).line_states[device] = in.state;
  Log(c, "put_trstat", device + "=" + std::to_string(in.state));
  // State 0 also clears the status of this line's process in lambda's list, unless the device is
  // named among the hung drivers. The match needs both a command equal to the device and a
  // directory that starts with theta/, so a process with the same command elsewhere keeps its
  // status.
  const auto& hung = Theta(c).hung_drivers;
  if (in.state == 0 && std::find(hung.begin(), hung.end(), device) == hung.end()) {
    for (ts_l_process& p : c.host.admin.lambda.processes)
      if (Text(p.command) == device && Text(p.directory).rfind("theta/", 0) == 0) p.status = 0;
  }
  out.value = TRUE;
}

void LineStatus(CallContext& c, ts_userid_value& in, ts_t_unsigned_value& out) {
  if (c.Refusing()) return;
  // Uses find, because indexing the map would add the line with a state and make Proc3 list it. A
  // line without a state leaves the result untouched.
  const auto it = Theta(c).line_states.find(Text(in.value));
  if (it != Theta(c).line_states.end()) out.value = it->second;
}

void Proc7(CallContext& c, ts_userid_value& in, ts_t_rec7& out) {
  if (c.Refusing()) return;
  SetText(out.host, c.host.address);
  SetText(out.id, Text(in.value));
  out.value = 7;
  SetText(out.text, "proc7");
}

void Proc8(CallContext& c, ts_t_rec8& in, ts_bool_value& out) {
  if (c.Refusing()) return;
  Log(c, "proc8", Text(in.id1) + "/" + Text(in.id2));
  out.value = TRUE;
}

void Proc10(CallContext& c, ts_t_rec10& in, Void&) {
  if (!c.Refusing()) Log(c, "proc10", Text(in.id));
}

void Proc11(CallContext& c, ts_userid_value& in, ts_t_rec10_ll_o& out) {
  if (c.Refusing()) return;
  ListBuilder<ts_t_rec10_node> list(&out.list);
  ts_t_rec10& rec = list.Append()->rec;
  SetText(rec.id, Text(in.value));
  rec.value1 = 1;
  rec.value2 = 2;
  SetText(rec.text, "proc11");
  out.value = 1;
}

void Proc12(CallContext& c, ts_t_rec10& in, ts_bool_value& out) {
  if (c.Refusing()) return;
  Log(c, "proc12", Text(in.id));
  out.value = TRUE;
}

void Proc13(CallContext& c, ts_t_name_number& in, ts_t_rec10& out) {
  if (c.Refusing()) return;
  SetText(out.id, Text(in.name));
  out.value1 = in.number;
  SetText(out.text, "proc13");
}

void Proc14(CallContext& c, ts_bool_value&, ts_short_value& out) {
  if (c.Refusing()) out.value = static_cast<short>(*c.refusal);
}

void Proc15(CallContext& c, ts_a_proc1009_i&, ts_a_proc1009_o& out) {
  if (c.Refusing()) out.status = static_cast<short>(*c.refusal);
}

// The handler is a template argument of Row, so its argument and result types must agree with the
// two types named before it and with the two XDR routines.
const Procedure kThetaProcedures[] = {
    Row<Void, Void, Nothing>(1, "t_proc1_1", xdr_ts_void_value, xdr_ts_void_value),
    Row<ts_int_value, ts_t_proc2_o, Proc2>(2, "t_proc2_1", xdr_ts_int_value, xdr_ts_t_proc2_o),
    Row<ts_int_value, ts_t_proc3_o, Proc3>(3, "t_proc3_1", xdr_ts_int_value, xdr_ts_t_proc3_o),
    Row<ts_t_name_number, ts_bool_value, Proc4>(4, "t_proc4_1", xdr_ts_t_name_number, xdr_ts_bool_value),
    Row<ts_t_line_status, ts_bool_value, PutLineStatus>(5, "t_put_trstat_1", xdr_ts_t_line_status, xdr_ts_bool_value),
    Row<ts_userid_value, ts_t_unsigned_value, LineStatus>(6, "t_proc6_1", xdr_ts_userid_value, xdr_ts_t_unsigned_value),
    Row<ts_userid_value, ts_t_rec7, Proc7>(7, "t_proc7_1", xdr_ts_userid_value, xdr_ts_t_rec7),
    Row<ts_t_rec8, ts_bool_value, Proc8>(8, "t_proc8_1", xdr_ts_t_rec8, xdr_ts_bool_value),
    Row<Void, Void, Nothing>(9, "t_proc9_1", xdr_ts_void_value, xdr_ts_void_value),
    Row<ts_t_rec10, Void, Proc10>(10, "t_proc10_1", xdr_ts_t_rec10, xdr_ts_void_value),
    Row<ts_userid_value, ts_t_rec10_ll_o, Proc11>(11, "t_proc11_1", xdr_ts_userid_value, xdr_ts_t_rec10_ll_o),
    Row<ts_t_rec10, ts_bool_value, Proc12>(12, "t_proc12_1", xdr_ts_t_rec10, xdr_ts_bool_value),
    Row<ts_t_name_number, ts_t_rec10, Proc13>(13, "t_proc13_1", xdr_ts_t_name_number, xdr_ts_t_rec10),
    Row<ts_bool_value, ts_short_value, Proc14>(14, "t_proc14_1", xdr_ts_bool_value, xdr_ts_short_value),
    Row<ts_a_proc1009_i, ts_a_proc1009_o, Proc15>(15, "t_proc15_1", xdr_ts_a_proc1009_i, xdr_ts_a_proc1009_o),
};

}  // namespace

const Program kThetaProgram{"theta", 1102104009, 1, true, kThetaProcedures};

}  // namespace zttest
