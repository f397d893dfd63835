// The three pages of the rights header of recipient groups and telebooks:
// everyone's rights (9299), the owner group and its rights (9199), the owner
// and the owner's rights (9399). One check box per rights bit. A page whose
// window does not exist yet keeps what Init gave it and hands it back
// unchanged from GetData; the window, once made, shows it.
#ifndef ZT_LEGACY_CLIENT_SHARED_TGROUP_PAGES_H
#define ZT_LEGACY_CLIENT_SHARED_TGROUP_PAGES_H

#include <string>
#include <vector>

#include "legacy/rpcclasses/ptrlist.h"
#include "platform/ui/dialog/property_sheet.h"

inline constexpr UINT IDD_TGROUP_COMMON = 9299;
inline constexpr UINT IDD_TGROUP_GROUP = 9199;
inline constexpr UINT IDD_TGROUP_OWNER = 9399;
// The first of the six boxes (read, use, add, modify, delete, change rights).
inline constexpr int IDC_COMMON_FIRST_BOX = 9301;
inline constexpr int IDC_GROUP_FIRST_BOX = 9201;
inline constexpr int IDC_OWNER_FIRST_BOX = 9401;
inline constexpr int IDC_GROUP_CHOICE = 9210;
inline constexpr int IDC_OWNER_CHOICE = 9408;
inline constexpr int kRightsBits = 6;

// A page of six rights boxes.
class CTgroupRightsPage : public zt::ui::CPropertyPage {
 public:
  CTgroupRightsPage(UINT template_id, int first_box, UINT help_topic);
  bool IsCreated() const { return m_bCreated; }

 protected:
  BOOL OnInitDialog() override;
  // What the page shows once its window exists.
  virtual void Apply() = 0;
  void SetBoxes(unsigned char rights);
  // The OR of the ticked boxes' bits; every other bit 0.
  unsigned char BoxesByte() const;
  // The entries into the drop-down list, the first that begins with the
  // prefix (without regard to case; the first entry for an empty prefix)
  // chosen, and the chosen entry's text (empty when none is).
  void FillChoice(int id, const std::vector<std::string>& entries, const std::string& prefix);
  std::string ChosenText(int id);

  unsigned char m_nRights = 0;
  bool m_bCreated = false;

 private:
  int m_nFirstBox;
};

class CTgroupCommonPage : public CTgroupRightsPage {
 public:
  CTgroupCommonPage();
  void Init(unsigned char rights);
  void GetData(char* rights);

 protected:
  void Apply() override;
};

class CTgroupGroupPage : public CTgroupRightsPage {
 public:
  CTgroupGroupPage();
  // The list's elements begin with the group name (11 characters).
  void Init(unsigned char rights, PTRLIST* groups, const char* group);
  void GetData(char* rights, char group[11]);

 protected:
  void Apply() override;

 private:
  std::vector<std::string> m_Groups;
  std::string m_strGroup;
};

class CTgroupOwnerPage : public CTgroupRightsPage {
 public:
  CTgroupOwnerPage();
  // The list's elements are user records (server, user id, ...).
  void Init(unsigned char rights, PTRLIST* users, const char* server, const char* owner);
  void GetData(char* rights, char server[36], char owner[11]);

 protected:
  void Apply() override;

 private:
  std::vector<std::string> m_Users;  // "server:user"
  std::string m_strServer;
  std::string m_strOwner;
};

#endif
