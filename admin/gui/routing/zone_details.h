// The least-cost-routing zone details: a zone's name, whether it is local,
// its primary and secondary target servers, or the daemon user it hands its
// messages to. The zone lives in the root's one table, which every save
// writes whole. The main window opens it with ("ZoneModify", ...),
// ("ZoneIndex", index) or ("New", "NewZone"), ("ZoneIndex", "").
#ifndef ZT_ADMIN_GUI_ROUTING_ZONE_DETAILS_H
#define ZT_ADMIN_GUI_ROUTING_ZONE_DETAILS_H

#include <string>

#include "admin/gui/routing/lcr_details.h"
#include "admin/model/interfaces/lcr_interfaces.h"
#include "platform/com/com_ptr.h"
#include "platform/ui/forms/controls.h"

namespace zt::admin::gui {

inline constexpr int kZoneNameChars = 30;

// What the form writes of a zone, in the order it is written; a save that
// does not get through puts back the values the zone had before.
struct ZoneValues {
  std::string comment;
  bool is_daemon = false;
  zt::com::ComPtr<IUser> daemon;
  bool is_local = false;
  zt::com::ComPtr<IServer> primary;
  zt::com::ComPtr<IServer> secondary;
};

class frmZoneDetails : public LcrDetailsForm {
 public:
  frmZoneDetails();

  zt::ui::Label* laZoneName = nullptr;
  zt::ui::TextBox* edtZoneName = nullptr;
  zt::ui::Frame* fraHost = nullptr;
  zt::ui::Label* laPrimHost = nullptr;
  zt::ui::ComboBox* cboPrimHost = nullptr;
  zt::ui::Label* laSecondHost = nullptr;
  zt::ui::ComboBox* cboSecondHost = nullptr;
  zt::ui::CheckBox* chkIsLocal = nullptr;
  zt::ui::Frame* fraUser = nullptr;
  zt::ui::CheckBox* chkIsDaemon = nullptr;
  zt::ui::TextBox* edtDaemon = nullptr;
  zt::ui::CommandButton* cmdDaemonSelection = nullptr;

  SHORT mShownZoneIndex = 0;
  zt::com::ComPtr<IZone> mShownZone;

  void SERVERComboFill();
  void SelectDaemonUser();

 protected:
  void Design() override;

  void InitFieldLimits() override;
  bool ClearFields() override;
  bool DataRead() override;
  bool DataWrite() override;
  bool ValidateFields() override;
  void CTRLSetFocus() override;
  bool FetchObject(const std::string& key) override;
  bool ObjectIsNew() override;
  void ReleaseObject() override;
  void AddObject() override;
  bool StoreObject() override;
  void ArrangeEmpty() override;
  bool NewLcrObject() override;
  bool TakeFreshObject() override;

 private:
  void StartUpZone();
  // The daemon named by edtDaemon; false, after "ProvideUser@Host", when
  // the text names no user and host.
  bool WriteDaemonUser(ZoneValues& values);
  void SetBox(zt::ui::CheckBox& box, int value);
  void IsDaemonClick();
  void IsLocalClick();
  void EnableServerLists(bool enabled);
  void PutBack();

  // The collection the zone came from: a broken connection gives the root
  // a fresh table, and a save given up puts the zone back in its own.
  zt::com::ComPtr<IZones> mZones;
  bool mBoxByCode = false;
  // The zone as the form found it, for a save that does not get through.
  ZoneValues mBefore;
  bool mWasNew = false;
};

}  // namespace zt::admin::gui

#endif
