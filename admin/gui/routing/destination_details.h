// The least-cost-routing destination details: one number prefix of a zone,
// its address type, its name and whether it is an external number. The
// destination is known by its position in the zone's list; every save
// writes the root's whole table. The main window opens it with
// ("DestinationModify", zone), ("ZoneIndex", zone), ("DestIndex", index) or
// ("New", zone), ("ZoneIndex", zone).
#ifndef ZT_ADMIN_GUI_ROUTING_DESTINATION_DETAILS_H
#define ZT_ADMIN_GUI_ROUTING_DESTINATION_DETAILS_H

#include "admin/gui/routing/lcr_details.h"
#include "admin/model/interfaces/lcr_interfaces.h"
#include "platform/com/com_ptr.h"
#include "platform/ui/forms/controls.h"

namespace zt::admin::gui {

inline constexpr int kDestinationTextChars = 30;

class frmDestination : public LcrDetailsForm {
 public:
  frmDestination();

  zt::ui::Label* laDest = nullptr;
  zt::ui::TextBox* edtDestComment = nullptr;
  zt::ui::Label* laPrefix = nullptr;
  zt::ui::TextBox* edtPrefix = nullptr;
  zt::ui::Label* laType = nullptr;
  zt::ui::ComboBox* ddlType = nullptr;
  zt::ui::CheckBox* chkExternal = nullptr;

  SHORT mShownZoneIndex = 0;
  SHORT mShownDestIndex = 0;
  zt::com::ComPtr<IZone> mShownZone;
  zt::com::ComPtr<IDestination> mShownDest;

 protected:
  void Design() override;

  void InitFieldLimits() override;
  bool ClearFields() override { return true; }
  bool DataRead() override;
  bool DataWrite() override;
  bool ValidateFields() override;
  void CTRLSetFocus() override;
  bool FetchObject(const std::string& key) override;
  bool ObjectIsNew() override;
  void ObjectFound() override;
  void ReleaseObject() override;
  void AddObject() override;
  bool StoreObject() override;
  bool TakeFreshObject() override;
  void ArrangeEmpty() override;
  bool NewLcrObject() override;

 private:
  void StartUpDestination();
  bool NewDestinationObject();
  // A fresh destination shown, as in the empty form and for a new one.
  bool ShowNewDestination();
  void ShowType(const std::string& type);
  bool IsDuplicate();
  void PutBack();

  // The zone's list the destination came from, and the destination as the
  // form read it, for a save given up.
  zt::com::ComPtr<IDestinations> mDests;
  zt::com::ComPtr<IDestination> mAsRead;
};

}  // namespace zt::admin::gui

#endif
