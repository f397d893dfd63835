// The routing and printer forms' tests: rules, printers and routes seeded
// on the master and read back there, as the object model's tests do.
#ifndef ZT_TESTS_ADMIN_GUI_ROUTING_ROUTING_FIXTURE_H
#define ZT_TESTS_ADMIN_GUI_ROUTING_ROUTING_FIXTURE_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/admin/gui/details_form_fixture.h"
#include "tests/admin/model/mappings/special_dials.h"
#include "tests/admin/model/servers/servers_fixture.h"

namespace zt::admin::gui::testing {

// The master's configuration procedures (the rules are its "SPECDIAL"
// values).
inline constexpr std::uint32_t kPutConfig = 48;
// The box of a configuration put that fails on the wire.
inline constexpr const char* kPutConfigFailure =
    "The RPC call failed.\r\no_put_config_1: RPC: Remote system error (81002733).";
// The box of a configuration put whose connection the master dropped.
inline constexpr const char* kPutConfigDropped =
    "The RPC call failed.\r\no_put_config_1: RPC: Unable to receive; errno = Connection reset by peer (81002733).";
// The master's procedure that stores a printer.
inline constexpr std::uint32_t kPutPrinter = 15;

// The printer server of the printer tests.
inline constexpr const char* kPrintHost = "printhost";

using zt::admin::testing::SpecialDials;

struct RoutingSeeds : zt::admin::testing::ServersTest {
  using ServersTest::SeedRoles;

  static void StoreRules(const SpecialDials& values) { zt::admin::testing::StoreSpecialDials(server(), values); }
  static SpecialDials StoredRules() { return zt::admin::testing::StoredSpecialDials(server()); }
  // The replacement stored for the match, "<none>" without a rule.
  static std::string StoredReplacement(const std::string& match) {
    for (const auto& [n, value] : StoredRules())
      if (value.rfind(match + "=", 0) == 0) return value.substr(match.size() + 1);
    return "<none>";
  }
  static void RemoveRule(const std::string& match) {
    SpecialDials rules = StoredRules();
    std::erase_if(rules, [&](const auto& rule) { return rule.second.rfind(match + "=", 0) == 0; });
    StoreRules(rules);
  }

  static ts_o_printer Printer(const std::string& name, const std::string& comment, short type,
                              const std::string& filter, short paper_size = 0, short split_page = 0) {
    ts_o_printer p{};
    zttest::SetText(p.name, name);
    zttest::SetText(p.host, kPrintHost);
    zttest::SetText(p.comment, comment);
    zttest::SetText(p.filter, filter);
    p.type = type;
    p.paper_size = paper_size;
    p.split_page = split_page;
    return p;
  }
  // The printer server with the printer.
  static void SeedPrinter(const ts_o_printer& printer) {
    SeedRoles(kPrintHost, zt::admin::testing::Roles{.printer = true});
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) { h.admin.master.printers[printer.name] = printer; });
  }
  static std::optional<ts_o_printer> StoredPrinter(const std::string& name) {
    return server().ReadHost<std::optional<ts_o_printer>>(zttest::kHost, [&](zttest::HostState& h) {
      auto it = h.admin.master.printers.find(name);
      return it == h.admin.master.printers.end() ? std::nullopt : std::optional<ts_o_printer>(it->second);
    });
  }
  // What the master holds of the printer as one text, "<none>" without it.
  static std::string PrinterText(const std::string& name) {
    const std::optional<ts_o_printer> p = StoredPrinter(name);
    if (!p) return "<none>";
    return std::string(p->comment) + "|" + std::to_string(p->type) + "|" + std::to_string(p->paper_size) + "|" +
           std::to_string(p->split_page) + "|" + p->filter;
  }
  static void RemovePrinter(const std::string& name) {
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) { h.admin.master.printers.erase(name); });
  }
};

// A person selects the field's whole text and deletes it.
inline void Erase(zt::ui::TextBox& field) {
  field.SetFocus();
  field.SelStart(0);
  field.SelLength(static_cast<int>(field.Text().size()));
  zt::ui::testing::PressKey(field, zt::ui::VK_DELETE);
}

// The main window's requests for a printer of the printer server.
inline std::vector<ParameterPair> PrinterRequest(const std::string& name) {
  return {{"PrinterName", name}, {"HostName", kPrintHost}};
}
inline std::vector<ParameterPair> NewPrinterRequest() { return {{"New", ""}, {"HostName", kPrintHost}}; }

}  // namespace zt::admin::gui::testing

#endif
