// The details forms' side of the request and reply contract, standing in
// for every form that has not come yet: a form of the real one's name that
// records the request it reads (in its load) and, unless it is a viewer,
// writes the reply it is told to when it unloads.
#ifndef ZT_TESTS_ADMIN_GUI_MAINWND_CONTRACT_FORM_H
#define ZT_TESTS_ADMIN_GUI_MAINWND_CONTRACT_FORM_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "admin/gui/mainwnd/frm_main.h"
#include "admin/gui/shell/globals.h"
#include "platform/ui/forms/form.h"

namespace zt::admin::gui::testing {

// What the forms read and answer: each request as "form|Key=Value|...".
struct ContractLog {
  std::vector<std::string> requests;
  // The reply's value; empty: the form writes none.
  std::string reply = " 0";
  int viewers_alive = 0;
};

class ContractForm : public zt::ui::Form {
 public:
  ContractForm(const std::string& name, ContractLog& log, bool viewer)
      : Form(name), log_(log), viewer_(viewer) {
    if (viewer_) ++log_.viewers_alive;
  }
  ~ContractForm() override {
    if (viewer_) --log_.viewers_alive;
  }

 protected:
  void Design() override { Move(0, 0, 4800, 3000); }
  void Form_Load() override {
    std::string request = Name();
    for (const ParameterPair& pair : gParameters) request += "|" + pair.Key + "=" + pair.Value;
    log_.requests.push_back(request);
  }
  void Form_Unload(int&) override {
    if (!viewer_ && !log_.reply.empty()) gParameters = {{"Refresh", log_.reply}};
  }

 private:
  ContractLog& log_;
  bool viewer_;
};

// Every details form of the window as a contract form: the modal ones one
// shared instance each, the viewers a new instance at each showing.
class ContractForms {
 public:
  static constexpr const char* kModal[] = {
      "frmAdministratorDetails", "frmGroupDetails",  "frmRouteDetails",  "frmRateDetails",
      "frmDestination",          "frmZoneDetails",   "frmNumberMappingsDetails", "frmGatewayUser",
      "frmServerDetails",        "frmUserDetails",   "frmPrinterDetails", "frmDeviceDetails"};
  static constexpr const char* kViewers[] = {"frmProcesses", "frmEvents"};

  void Register(frmMain& window) {
    for (const char* name : kModal) {
      shared_[name] = std::make_unique<ContractForm>(name, log, false);
      window.DetailsForms[name].show = [form = shared_[name].get()](zt::ui::Form& owner) {
        form->Show(zt::ui::vbModal, &owner);
      };
    }
    for (const char* name : kViewers)
      window.DetailsForms[name].make = [this, name]() -> std::unique_ptr<zt::ui::Form> {
        return std::make_unique<ContractForm>(name, log, true);
      };
  }

  ContractLog log;

 private:
  std::map<std::string, std::unique_ptr<ContractForm>> shared_;
};

}  // namespace zt::admin::gui::testing

#endif
