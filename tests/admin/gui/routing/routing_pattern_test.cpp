// The details forms' shared cases on the number mapping, printer and route
// forms.
#include "admin/gui/routing/number_mapping_details.h"
#include "admin/gui/routing/printer_details.h"
#include "admin/gui/routing/route_details.h"
#include "tests/admin/gui/details_pattern_cases.h"
#include "tests/admin/gui/routing/route_seeds.h"
#include "tests/admin/gui/routing/routing_fixture.h"

namespace zt::admin::gui::testing {
namespace {

DetailsPatternRow NumberMappingRow() {
  DetailsPatternRow row;
  row.name = "NumberMapping";
  row.caption = "Number Mapping Details";
  row.make = [] { return std::make_unique<frmNumberMappingsDetails>(); };
  // One rule, so that a save writes one value.
  row.seed = [] { RoutingSeeds::StoreRules({{1, "0049=0"}}); };
  row.existing_key = "0049";
  row.free_key = "0033";
  row.existing_request = {{"NumMapMatch", "0049"}};
  row.new_request = {{"New", ""}};
  row.empty_key_message = "Field 'Match' cannot be empty.";
  row.exist_label = "MapExist";
  row.not_exist_label = "MapNotExist";
  row.change = [](DetailsForm& f) {
    zt::ui::testing::Type(*dynamic_cast<frmNumberMappingsDetails&>(f).edtReplace, "1");
  };
  row.break_validation = [](DetailsForm& f) { Erase(*dynamic_cast<frmNumberMappingsDetails&>(f).edtReplace); };
  row.validation_message = "Field 'Replace' cannot be empty.";
  // The master holds "0049=0"; the text after "0049=" is the answer, so the seeded key reads back
  // as "0".
  row.stored = [](const std::string& key) { return RoutingSeeds::StoredReplacement(key); };
  row.remove = [](const std::string& key) { RoutingSeeds::RemoveRule(key); };
  row.write_program = "vovor";
  row.write_procedure = kPutConfig;
  row.write_failure_text = kPutConfigFailure;
  row.write_failure_source = "utils";
  return row;
}

DetailsPatternRow PrinterRow() {
  DetailsPatternRow row;
  row.name = "Printer";
  row.caption = "Printer Details";
  row.make = [] { return std::make_unique<frmPrinterDetails>(); };
  // Type 8, paper size 1 and split page 5 make this printer read back as "front desk|8|1|5|lpr
  // -Plp1". The name is only the key and is not part of that text.
  row.seed = [] { RoutingSeeds::SeedPrinter(RoutingSeeds::Printer("lp1", "front desk", 8, "lpr -Plp1", 1, 5)); };
  row.existing_key = "lp1";
  row.free_key = "lp2";
  row.existing_request = PrinterRequest("lp1");
  row.new_request = NewPrinterRequest();
  row.empty_key_message = "Field 'Printer name' cannot be empty.";
  row.exist_label = "PrinterExist";
  row.not_exist_label = "PrinterNotExist";
  row.change = [](DetailsForm& f) { zt::ui::testing::Type(*dynamic_cast<frmPrinterDetails&>(f).edtComment, "x"); };
  row.break_validation = [](DetailsForm& f) { Erase(*dynamic_cast<frmPrinterDetails&>(f).edtFilterCommand); };
  row.validation_message = "Field 'Filter command' cannot be empty.";
  row.stored = [](const std::string& key) { return RoutingSeeds::PrinterText(key); };
  row.remove = [](const std::string& key) { RoutingSeeds::RemovePrinter(key); };
  row.write_program = "vovor";
  row.write_procedure = kPutPrinter;
  row.write_failure_text = "The RPC call failed.\r\no_put_printer_1: RPC: Remote system error (81002733).";
  row.write_failure_source = "Printer";
  return row;
}

DetailsPatternRow RouteRow() {
  DetailsPatternRow row;
  row.name = "Route";
  row.caption = "Route Details";
  row.make = [] { return std::make_unique<frmRouteDetails>(); };
  row.seed = [] {
    RoutingSeeds::SeedRoles(zttest::kHost, zt::admin::testing::Roles{.user = true});
    // The values go by position, so the four empty ones are the TSI, user host, user and group.
    // The host and the 3 are the poll server and its document.
    RouteSeeds::SeedRoute({"in1", "first route", "100", "", "", "", "", zttest::kHost, 3});
  };
  row.existing_key = "in1";
  row.free_key = "in2";
  row.existing_request = {{"RouteName", "in1"}};
  row.new_request = {{"New", ""}};
  row.empty_key_message = "Field 'Route name' cannot be empty.";
  row.exist_label = "RouteAlreadyExist";
  row.not_exist_label = "RouteNotExist";
  row.change = [](DetailsForm& f) { zt::ui::testing::Type(*dynamic_cast<frmRouteDetails&>(f).edtMatchTSI, "9"); };
  row.break_validation = [](DetailsForm& f) { Erase(*dynamic_cast<frmRouteDetails&>(f).edtComment); };
  row.validation_message = "Field 'Description' cannot be empty.";
  row.stored = [](const std::string& key) {
    const RouteSeed stored = RouteSeeds::StoredRoute(key);
    return stored.name == "<none>" ? stored.name : RouteText(stored);
  };
  row.remove = [](const std::string& key) { RouteSeeds::RemoveRoute(key); };
  row.write_program = "vovor";
  row.write_procedure = kPutVersionedRoute;
  row.write_failure_text = "The RPC call failed.\r\no_put_route_new_1: RPC: Remote system error (81002733).";
  row.write_failure_source = "Route";
  return row;
}

INSTANTIATE_TEST_SUITE_P(Routing, DetailsPatternTest, ::testing::Values(NumberMappingRow(), PrinterRow(), RouteRow()),
                         DetailsPatternRowName);

}  // namespace
}  // namespace zt::admin::gui::testing
