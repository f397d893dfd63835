// The insert page dialog "Seite einfügen" (template 2200): which pages of a
// source document go into the document being edited. It only asks for the
// range; the lists copy the pages. 2209 with both pages written when a
// valid range was accepted, 2211 on cancel (nothing written).
#ifndef ZT_LEGACY_CLIENT_FRAME_MERGE_DIALOG_H
#define ZT_LEGACY_CLIENT_FRAME_MERGE_DIALOG_H

#include <string>

#include "platform/ui/dialog/framework.h"

namespace zt::client {

using namespace zt::ui;

inline constexpr UINT IDD_MERGE = 2200;
inline constexpr int IDC_MERGE_SOURCE = 2202;
inline constexpr int IDC_MERGE_FIRST = 2206;
inline constexpr int IDC_MERGE_LAST = 2207;
inline constexpr int IDC_MERGE_COUNT = 2208;
inline constexpr int IDC_MERGE_OK = 2209;
inline constexpr int IDC_MERGE_CANCEL = 2211;

class CDialogMerge : public CDialog {
 public:
  CDialogMerge(CWnd* parent, long faxid, const char* comment, long pages, short* first, short* last);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override { OnInsert(); }
  void OnCancel() override { EndDialog(IDC_MERGE_CANCEL); }

 private:
  void OnInsert();
  // The value of the digits at the start of a field; 0 without any.
  long LeadingNumber(int id) const;

  long m_lFaxId;
  std::string m_strComment;
  long m_lPages;
  short* m_pFirst;
  short* m_pLast;
};

}  // namespace zt::client

#endif
