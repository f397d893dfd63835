// The log and process program (lambda) of one host: its event log, its
// process table, and an ordered log of the starts and stops it was asked for.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lambda.h"
#include "tests/server/programs.h"
#include "values.h"

namespace zttest {
namespace {

// Gives a reference into the host's own state, so what AddEvent appends is what CountEvents and
// GetEvent see next, and seeded events and processes are served from the same vectors.
ProcessManagerStore& Lambda(CallContext& c) { return c.host.admin.lambda; }
// Appends one line to the host's admin log, marked with the program's name: "stop_dev" with key
// "fax2" becomes "lambda stop_dev fax2". An empty key adds no trailing blank, so StopAll leaves
// just "lambda stop".
void Log(CallContext& c, const std::string& action, const std::string& key) {
  c.host.admin.log.push_back("lambda " + action + (key.empty() ? "" : " " + key));
}

// Answers even while the host is refusing, as it never asks.
void Nothing(CallContext&, Void&, Void&) {}

// Events keep the order of arrival, whatever their time field says, and that position is the
// number GetEvent uses. A refused event is dropped, and the void reply carries no sign of it.
void AddEvent(CallContext& c, ts_l_event_rec& in, Void&) {
  if (c.Refusing()) return;
  Lambda(c).events.push_back(in);
}

// The refusal code takes the place of the count. It is dereferenced only after Refusing() has said
// yes.
void CountEvents(CallContext& c, Void&, ts_int_value& out) {
  out.value = c.Refusing() ? *c.refusal : static_cast<int>(Lambda(c).events.size());
}

void GetEvent(CallContext& c, ts_int_value& in, ts_l_event_rec& out) {
  if (c.Refusing()) return;
  const auto& events = Lambda(c).events;
  // Record numbers start at 1: with 11 events, 1 is the first and 11 the last, while 0 and 12
  // leave the reply as it came. The lower bound keeps 0 from indexing before the vector.
  if (in.value >= 1 && static_cast<size_t>(in.value) <= events.size()) out = events[in.value - 1];
}

void Proc5(CallContext& c, ts_l_triple& in, Void&) {
  if (c.Refusing()) return;
  // The values 1, 2 and 3 are logged as "lambda proc5 1/2/3".
  Log(c, "proc5", std::to_string(in.value1) + "/" + std::to_string(in.value2) + "/" + std::to_string(in.value3));
}

// The reply gets its own copy of the table, so releasing it leaves the host's process vector
// intact.
void ProcessTable(CallContext& c, Void&, ts_l_ps_o& out) {
  if (c.Refusing()) return;
  const auto& table = Lambda(c).processes;
  out.entries.entries_len = static_cast<u_int>(table.size());
  out.entries.entries_val = nullptr;
  // An empty table is answered with length 0 and a null pointer, set above, without asking calloc
  // for zero bytes.
  if (table.empty()) return;
  // Freed by the result routine after the reply.
  out.entries.entries_val = static_cast<ts_l_process*>(std::calloc(table.size(), sizeof(ts_l_process)));
  std::copy(table.begin(), table.end(), out.entries.entries_val);
}

// Only the request is recorded; the process table stays as it was, so ProcessTable answers the
// same before and after.
void StartAll(CallContext& c, Void&, Void&) {
  if (!c.Refusing()) Log(c, "start", "");
}
void StopAll(CallContext& c, Void&, Void&) {
  if (!c.Refusing()) Log(c, "stop", "");
}

// The start and stop procedures by name: each logs its action and the name.
template <const char* Action>
void ByName(CallContext& c, ts_l_name& in, ts_bool_value& out) {
  // Leaving here means a refused call adds no log line and does not set the answer to TRUE.
  if (c.Refusing()) return;
  Log(c, Action, Text(in.name));
  out.value = TRUE;
}
// A separate template because the request record is another type; the log line has the same form
// as ByName's.
template <const char* Action>
void ByLongName(CallContext& c, ts_l_long_name& in, ts_bool_value& out) {
  if (c.Refusing()) return;
  Log(c, Action, Text(in.name));
  out.value = TRUE;
}

// These are named arrays because a string literal cannot be a template argument for a const char*
// parameter. Each one makes a handler of its own, and its text is the action logged:
// ByName<kStartProc> called with "alpha" logs "lambda start_proc alpha".
constexpr char kStartProc[] = "start_proc";
constexpr char kStopProc[] = "stop_proc";
constexpr char kStopDev[] = "stop_dev";
constexpr char kStartDev[] = "start_dev";
constexpr char kStopGw[] = "stop_gw";
constexpr char kStartGw[] = "start_gw";
constexpr char kStopCmd[] = "stop_cmd";
constexpr char kStartCmd[] = "start_cmd";
constexpr char kStopLongCmd[] = "stop_longcmd";
constexpr char kStartLongCmd[] = "start_longcmd";

void Proc14(CallContext& c, ts_l_name_flag& in, ts_bool_value& out) {
  if (c.Refusing()) return;
  // The flag becomes part of the action, as in "lambda proc14 on fax1".
  Log(c, in.flag ? "proc14 on" : "proc14 off", Text(in.name));
  out.value = TRUE;
}

// Shared by several rows of the table. Unlike the named starts and stops it writes the answer when
// refusing too, as FALSE, and logs nothing.
void True(CallContext& c, Void&, ts_bool_value& out) { out.value = !c.Refusing(); }

void Proc19(CallContext& c, Void&, ts_int_value& out) {
  // The same number as the length ProcessTable reports, or the refusal code.
  out.value = c.Refusing() ? *c.refusal : static_cast<int>(Lambda(c).processes.size());
}

void Proc20(CallContext& c, ts_l_text_i& in, ts_l_flag_number& out) {
  if (c.Refusing()) return;
  out.flag = TRUE;
  // Length in bytes without the terminator, so "fax" gives 3; a null text counts as 0.
  out.number = in.text ? static_cast<int>(std::strlen(in.text)) : 0;
}

void Proc21(CallContext& c, ts_l_text_request& in, ts_l_text_answer& out) {
  if (c.Refusing()) return;
  out.flag = TRUE;
  out.value = in.value1 + in.value2;
  // The caller's text comes back beside the sum of its two numbers; a null text is echoed as an
  // empty one.
  SetText(out.text, in.text ? in.text : "");
}

void Proc28(CallContext& c, ts_int_value& in, ts_bool_value& out) {
  if (c.Refusing()) return;
  Log(c, "proc28", std::to_string(in.value));
  out.value = TRUE;
}

// The four values differ, so fields swapped on the way to the client would show.
void Proc29(CallContext& c, Void&, ts_l_quadruple& out) {
  if (c.Refusing()) return;
  out.value1 = 1;
  out.value2 = 2;
  out.value3 = 3;
  out.value4 = 4;
}

// Each row ties a procedure number and name to a handler. The two types must match the handler's
// parameters, and the two xdr routines must be those of the same types, since they fill and read
// these records. A new handler needs a row here to belong to the program.
const Procedure kLambdaProcedures[] = {
    Row<Void, Void, Nothing>(1, "l_proc1_1", xdr_ts_void_value, xdr_ts_void_value),
    Row<ts_l_event_rec, Void, AddEvent>(2, "l_proc2_1", xdr_ts_l_event_rec, xdr_ts_void_value),
    Row<Void, ts_int_value, CountEvents>(3, "l_get_nr_recs_1", xdr_ts_void_value, xdr_ts_int_value),
    Row<ts_int_value, ts_l_event_rec, GetEvent>(4, "l_get_rec_1", xdr_ts_int_value, xdr_ts_l_event_rec),
    Row<ts_l_triple, Void, Proc5>(5, "l_proc5_1", xdr_ts_l_triple, xdr_ts_void_value),
    Row<Void, ts_l_ps_o, ProcessTable>(6, "l_ps_1", xdr_ts_void_value, xdr_ts_l_ps_o),
    Row<Void, Void, StartAll>(7, "l_start_1", xdr_ts_void_value, xdr_ts_void_value),
    Row<Void, Void, StopAll>(8, "l_stop_1", xdr_ts_void_value, xdr_ts_void_value),
    Row<ts_l_name, ts_bool_value, ByName<kStartProc>>(9, "l_start_proc_1", xdr_ts_l_name, xdr_ts_bool_value),
    Row<ts_l_name, ts_bool_value, ByName<kStopProc>>(10, "l_stop_proc_1", xdr_ts_l_name, xdr_ts_bool_value),
    Row<Void, ts_bool_value, True>(11, "l_proc11_1", xdr_ts_void_value, xdr_ts_bool_value),
    Row<ts_l_name, ts_bool_value, ByName<kStopDev>>(12, "l_stop_dev_1", xdr_ts_l_name, xdr_ts_bool_value),
    Row<ts_l_name, ts_bool_value, ByName<kStartDev>>(13, "l_start_dev_1", xdr_ts_l_name, xdr_ts_bool_value),
    Row<ts_l_name_flag, ts_bool_value, Proc14>(14, "l_proc14_1", xdr_ts_l_name_flag, xdr_ts_bool_value),
    Row<Void, ts_bool_value, True>(15, "l_proc15_1", xdr_ts_void_value, xdr_ts_bool_value),
    Row<Void, ts_bool_value, True>(16, "l_proc16_1", xdr_ts_void_value, xdr_ts_bool_value),
    Row<ts_l_name, ts_bool_value, ByName<kStopGw>>(17, "l_stop_gw_1", xdr_ts_l_name, xdr_ts_bool_value),
    Row<ts_l_name, ts_bool_value, ByName<kStartGw>>(18, "l_start_gw_1", xdr_ts_l_name, xdr_ts_bool_value),
    Row<Void, ts_int_value, Proc19>(19, "l_proc19_1", xdr_ts_void_value, xdr_ts_int_value),
    Row<ts_l_text_i, ts_l_flag_number, Proc20>(20, "l_proc20_1", xdr_ts_l_text_i, xdr_ts_l_flag_number),
    Row<ts_l_text_request, ts_l_text_answer, Proc21>(21, "l_proc21_1", xdr_ts_l_text_request, xdr_ts_l_text_answer),
    Row<Void, ts_bool_value, True>(22, "l_proc22_1", xdr_ts_void_value, xdr_ts_bool_value),
    Row<Void, ts_bool_value, True>(23, "l_proc23_1", xdr_ts_void_value, xdr_ts_bool_value),
    Row<ts_l_name, ts_bool_value, ByName<kStopCmd>>(24, "l_stop_cmd_1", xdr_ts_l_name, xdr_ts_bool_value),
    Row<ts_l_name, ts_bool_value, ByName<kStartCmd>>(25, "l_start_cmd_1", xdr_ts_l_name, xdr_ts_bool_value),
    Row<ts_l_long_name, ts_bool_value, ByLongName<kStopLongCmd>>(26, "l_stop_longcmd_1", xdr_ts_l_long_name, xdr_ts_bool_value),
    Row<ts_l_long_name, ts_bool_value, ByLongName<kStartLongCmd>>(27, "l_start_longcmd_1", xdr_ts_l_long_name, xdr_ts_bool_value),
    Row<ts_int_value, ts_bool_value, Proc28>(28, "l_proc28_1", xdr_ts_int_value, xdr_ts_bool_value),
    Row<Void, ts_l_quadruple, Proc29>(29, "l_proc29_1", xdr_ts_void_value, xdr_ts_l_quadruple),
};

}  // namespace

// A const at namespace scope is local to its file unless declared extern earlier, so other files
// can use this object only through such a declaration in an included header.
const Program kLambdaProgram{"lambda", 26011932, 1, true, kLambdaProcedures};

}  // namespace zttest
