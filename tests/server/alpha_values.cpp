// The user program's procedures without records: time texts, the logon
// check, reloads, and the single-value procedures no client here calls.
#include <cstdio>
#include <ctime>
#include <string>

#include "tests/server/alpha_families.h"
#include "tests/server/alpha_family_support.h"
#include "values.h"

namespace zttest {
namespace {

// Times as text: "dd.mm.yy hh:mm:ss" in UTC, the date first.
void TimeText(CallContext& c, ts_int_value& in, ts_zeit_value& out) {
  if (c.Refusing()) return;
  const time_t t = in.value;
  tm parts{};
  if (gmtime_r(&t, &parts) == nullptr) return;
  char text[32];
  std::strftime(text, sizeof text, "%d.%m.%y %H:%M:%S", &parts);
  SetText(out.value, text);
}

// The time of such a text, or -1 when it is none.
void TextTime(CallContext& c, ts_zeit_value& in, ts_int_value& out) {
  out.value = -1;
  if (c.Refusing()) return;
  const std::string text = Text(in.value);
  tm parts{};
  int consumed = 0;
  if (std::sscanf(text.c_str(), "%2d.%2d.%2d %2d:%2d:%2d%n", &parts.tm_mday, &parts.tm_mon, &parts.tm_year,
                  &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &consumed) != 6 ||
      consumed != static_cast<int>(text.size()) || parts.tm_mon < 1 || parts.tm_mon > 12 || parts.tm_mday < 1 ||
      parts.tm_mday > 31 || parts.tm_hour > 23 || parts.tm_min > 59 || parts.tm_sec > 60) {
    return;
  }
  parts.tm_mon -= 1;
  if (parts.tm_year < 70) parts.tm_year += 100;
  out.value = static_cast<int>(timegm(&parts));
}

void CheckLogin(CallContext& c, ts_int_value& in, ts_bool_value& out) {
  if (c.Refusing()) return;
  out.value = c.host.logins.count(in.value) > 0;
}

// Reloads also go into the ordered log, beside the starts and stops.
void ReloadRouting(CallContext& c, Void&, Void&) {
  ++Store(c).routing_reloads;
  c.host.admin.log.push_back("alpha reload_routing");
}
void ReloadConfig(CallContext& c, Void&, Void&) {
  ++Store(c).config_reloads;
  c.host.admin.log.push_back("alpha reload_config");
}
void Nothing(CallContext&, Void&, Void&) {}

void CountProc1000(CallContext& c, Void&, ts_int_value& out) {
  out.value = static_cast<int>(Store(c).proc1000_texts.size());
}

void SetProc124(CallContext& c, ts_bool_value& in, ts_short_value& out) {
  if (c.Refusing()) {
    out.value = static_cast<short>(*c.refusal);
    return;
  }
  Store(c).proc124_flag = in.value != 0;
}

void KeepProc140(CallContext& c, ts_int_value& in, Void&) { Store(c).proc140_values.push_back(in.value); }

// How many documents the host holds.
void CountDocuments(CallContext& c, Void&, ts_int_value& out) {
  for (const auto& [owner, documents] : Store(c).documents)
    for (const auto& [faxid, document] : documents.documents) out.value += document.working ? 0 : 1;
}

}  // namespace

// Built on first use: the joined table of the user program is made while
// the program's globals are initialised, in no fixed order across files.
std::span<const Procedure> AlphaValueProcedures() {
  static const Procedure kRows[] = {
      Row<Void, Void, Nothing>(1, "a_proc1_1", xdr_ts_void_value, xdr_ts_void_value),
      Row<Void, ts_int_value, CountProc1000>(1002, "a_proc1002_1", xdr_ts_void_value, xdr_ts_int_value),
      Row<ts_int_value, ts_zeit_value, TimeText>(1003, "a_zeitstring_1", xdr_ts_int_value, xdr_ts_zeit_value),
      Row<ts_int_value, ts_bool_value, CheckLogin>(55, "a_check_login_1", xdr_ts_int_value, xdr_ts_bool_value),
      Row<ts_zeit_value, ts_int_value, TextTime>(57, "a_str2zeit_1", xdr_ts_zeit_value, xdr_ts_int_value),
      Row<Void, Void, ReloadRouting>(94, "a_reload_routing_1", xdr_ts_void_value, xdr_ts_void_value),
      Row<ts_bool_value, ts_short_value, SetProc124>(124, "a_proc124_1", xdr_ts_bool_value, xdr_ts_short_value),
      Row<Void, Void, ReloadConfig>(129, "a_reload_config_1", xdr_ts_void_value, xdr_ts_void_value),
      Row<ts_int_value, Void, KeepProc140>(140, "a_proc140_1", xdr_ts_int_value, xdr_ts_void_value),
      Row<Void, ts_int_value, CountDocuments>(148, "a_proc148_1", xdr_ts_void_value, xdr_ts_int_value),
      Row<Void, Void, Nothing>(149, "a_proc149_1", xdr_ts_void_value, xdr_ts_void_value),
  };
  return kRows;
}

std::span<const Procedure> AlphaFamilyProcedures() {
  static const std::vector<Procedure> all = [] {
    std::vector<Procedure> rows;
    for (const auto family : {AlphaDocumentProcedures(), AlphaTelebookProcedures(), AlphaEventProcedures(),
                              AlphaInstallationProcedures(), AlphaValueProcedures(), AlphaDeviceProcedures()}) {
      rows.insert(rows.end(), family.begin(), family.end());
    }
    return rows;
  }();
  return all;
}

}  // namespace zttest
