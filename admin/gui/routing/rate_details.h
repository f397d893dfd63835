// The least-cost-routing rate details: one cheap time range of a zone, its
// start and stop time and the weekdays it holds on. The rate is a copy of
// its entry in the root's one table; a save copies it back and writes the
// table whole. The main window opens it with ("RateModify", zone),
// ("ZoneIndex", zone), ("RateIndex", rate) or ("New", zone), ("ZoneIndex",
// zone), an empty pair.
#ifndef ZT_ADMIN_GUI_ROUTING_RATE_DETAILS_H
#define ZT_ADMIN_GUI_ROUTING_RATE_DETAILS_H

#include <array>
#include <string>

#include "admin/gui/routing/lcr_details.h"
#include "admin/model/interfaces/lcr_interfaces.h"
#include "platform/com/com_ptr.h"
#include "platform/ui/forms/controls.h"
#include "platform/ui/forms/up_down.h"

namespace zt::admin::gui {

class frmRateDetails : public LcrDetailsForm {
 public:
  frmRateDetails();

  zt::ui::Label* labelStartHour = nullptr;
  zt::ui::MaskEdBox* medtStartTime = nullptr;
  zt::ui::UpDown* updStartTime = nullptr;
  zt::ui::Label* labelStopHour = nullptr;
  zt::ui::MaskEdBox* medtStopTime = nullptr;
  zt::ui::UpDown* updStopTime = nullptr;
  zt::ui::Frame* fraDays = nullptr;
  zt::ui::CheckBox* chkMonday = nullptr;
  zt::ui::CheckBox* chkTuesday = nullptr;
  zt::ui::CheckBox* chkWednesday = nullptr;
  zt::ui::CheckBox* chkThursday = nullptr;
  zt::ui::CheckBox* chkFriday = nullptr;
  zt::ui::CheckBox* chkSaturday = nullptr;
  zt::ui::CheckBox* chkSunday = nullptr;
  zt::ui::Label* laMo = nullptr;
  zt::ui::Label* laTu = nullptr;
  zt::ui::Label* laWe = nullptr;
  zt::ui::Label* la = nullptr;
  zt::ui::Label* laFr = nullptr;
  zt::ui::Label* laSa = nullptr;
  zt::ui::Label* laSu = nullptr;

  SHORT mShownZoneIndex = 0;
  INT mShownRateIndex = 0;
  zt::com::ComPtr<IZone> mShownZone;
  zt::com::ComPtr<IRate> mShownRate;

  // The up-down buttons beside a time field: the hours or the minutes, by
  // where the caret stands.
  void SpinTime(zt::ui::MaskEdBox& field, bool up);
  // The day boxes, Monday to Sunday.
  std::array<zt::ui::CheckBox*, 7> DayBoxes() const;

 protected:
  void Design() override;
  void Form_Load() override;

  void InitFieldLimits() override;
  bool ClearFields() override;
  bool DataRead() override;
  bool DataWrite() override;
  bool ValidateFields() override;
  void CTRLSetFocus() override;
  void ApplyCapabilities() override;
  bool FetchObject(const std::string& key) override;
  bool ObjectIsNew() override;
  void ReleaseObject() override;
  void AddObject() override;
  bool StoreObject() override;
  void ArrangeEmpty() override;
  bool NewLcrObject() override;
  bool TakeFreshObject() override;

 private:
  void StartUpRate();
  zt::ui::MaskEdBox* AddTimeField(const char* label, const char* field, const char* arrows, int top,
                                  zt::ui::Label*& caption, zt::ui::UpDown*& updown);
  void FilterTimeKey(zt::ui::MaskEdBox& field, int& key_ascii);
  // Takes the table's entry back as it was before a save that did not get
  // through: a new rate out again, a changed one as it stood.
  void PutBack(IRates* rates, IRate* before);
};

}  // namespace zt::admin::gui

#endif
