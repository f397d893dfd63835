// The recipient group editor (template 2899) for a new group or an existing
// one: name and description, the entries of a chosen telebook loaded in
// blocks as the user reaches the end of the list, the members, the rights
// sheet. Members and rights are stored at once; the description only by
// OK. It ends with 2901 after OK on a group that exists on the server and
// with 2902 after cancel.
#ifndef ZT_LEGACY_CLIENT_SHARED_TGROUP_DIALOG_H
#define ZT_LEGACY_CLIENT_SHARED_TGROUP_DIALOG_H

#include "legacy/client/shared/dialog_base.h"
#include "legacy/client/shared/identifier_filter.h"
#include "legacy/client/shared/subclassed_tree.h"
#include "legacy/client/shared/telebook_entry_blocks.h"
#include "legacy/rpcclasses/telebook.h"

inline constexpr UINT IDD_TGROUP = 2899;
inline constexpr int IDC_TGROUP_OK = 2901;
inline constexpr int IDC_TGROUP_CANCEL = 2902;
inline constexpr int IDC_TGROUP_NAME = 2903;
inline constexpr int IDC_TGROUP_COMMENT = 2904;
inline constexpr int IDC_TGROUP_ADD = 2909;
inline constexpr int IDC_TGROUP_TBOOK = 2910;
inline constexpr int IDC_TGROUP_REMOVE = 2911;
inline constexpr int IDC_TGROUP_RIGHTS = 2912;
inline constexpr int IDC_TGROUP_ENTRIES = 2915;
inline constexpr int IDC_TGROUP_MEMBERS = 2916;
inline constexpr char kTgroupTeleKey[] = "TgroupTele";

class CDialogTelGroup : public CClientDialog {
 public:
  // A null group opens the editor for a new one; the caller's record is
  // copied and never written.
  CDialogTelGroup(zt::ui::CWnd* parent, const o_tgroup* group);

  // The next block of the chosen telebook's entries.
  void InitTele();
  // All members of the group into the member list.
  void InitTgrp();

  o_tgroup m_Tgroup{};
  BOOL m_bNew;
  BOOL m_bCreated = FALSE;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override { OnOk(); }
  void OnCancel() override;

 private:
  void OnOk();
  void Create();
  void OnAdd();
  void OnDelete();
  void OnProperties();
  void OnTbookSelChange();
  void OnTeleClick();
  void OnScroll();
  // Writes the entry list's column widths (the framework's OnClose is the
  // close box's, which cancels).
  void OnCloseList();
  void EnableGroupControls(BOOL enable);
  // A member or rights change is stored: cancel can no longer undo it.
  void Changed();

  TELEBOOK m_Telebook;
  CSubclassedSftTree m_Entries;
  CSubclassedSftTree m_Members;
  CIdentifierEdit m_NameEdit;
  CTelebookEntryBlocks m_Blocks{m_Telebook, m_Entries};
  // The name of a creation whose store gave 8: whether that group came to
  // be is unknown. Empty when no such store was made.
  char m_szUncertainGroup[11] = "";
};

#endif
