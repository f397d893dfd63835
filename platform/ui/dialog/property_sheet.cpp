/*
 * Runs a tabbed dialog whose pages are dialogs built from templates. DoModal composes the sheet's
 * own template in memory and hands it to the modal runner; WM_INITDIALOG then fills the tabs and
 * shows the first page. After that, tab notices, SetActivePage and the OK button ask the shown
 * page through OnKillActive, and ShowPage swaps the visible page. They share active_, which is -1
 * while no page is shown. Pages are held by plain pointer and nothing here deletes them, so they
 * have to outlive the sheet.
 */
#include "platform/ui/dialog/property_sheet.h"

#include <algorithm>

#include "platform/ui/dialog/dialog_box.h"
#include "platform/ui/dialog/modules.h"

namespace zt::ui {
namespace {

// The sheet's own layout, in dialog units around the largest page.
constexpr int kMargin = 7;
constexpr int kTabHeight = 14;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;

}  // namespace

CPropertyPage::CPropertyPage(UINT template_id, UINT caption_id) : CDialog(template_id), caption_id_(caption_id) {}

// A text given to SetCaption wins even when it is empty, since the flag decides and not the
// string. With neither text nor string id, a missing template gives an empty caption.
std::string CPropertyPage::Caption() const {
  if (has_caption_text_) return caption_text_;
  if (caption_id_) return LoadResourceString(caption_id_);
  const res::DialogTemplate* t = dlg::FindTemplate(nullptr, static_cast<int>(m_nIDTemplate));
  return t ? t->caption : std::string();
}

CPropertySheet::CPropertySheet(const std::string& caption, CWnd* parent, UINT select_page)
    : m_pParentWnd(parent), caption_(caption), select_page_(select_page) {}

CPropertySheet::CPropertySheet(UINT caption_id, CWnd* parent, UINT select_page)
    : CPropertySheet(LoadResourceString(caption_id), parent, select_page) {}

// Pages have to be added before DoModal, because the tabs are inserted once, on WM_INITDIALOG. A
// null page is ignored.
void CPropertySheet::AddPage(CPropertyPage* page) {
  if (!page) return;
  page->sheet_ = this;
  pages_.push_back(page);
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? pages_[static_cast<size_t>(index)] : nullptr;
}

CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(active_); }

INT_PTR CPropertySheet::DoModal() {
  if (pages_.empty()) return -1;
  // The sheet's template: a tab control over the largest page, the buttons below.
  int width = 0, height = 0;
  res::DialogTemplate sheet;
  for (CPropertyPage* page : pages_) {
    const res::DialogTemplate* t = dlg::FindTemplate(nullptr, static_cast<int>(page->m_nIDTemplate));
    if (!t) return -1;
    width = std::max(width, t->cx);
    height = std::max(height, t->cy);
    sheet.font_size = t->font_size;
    sheet.font_face = t->font_face;
  }
  sheet.id = 0;
  sheet.caption = caption_;
  // A largest page of 200 by 100 units gives 200 + 28 = 228 by 100 + 14 + 14 + 35 = 163. ShowPage
  // puts the page at 14, 28, which leaves two margins between its bottom at 128 and the buttons at
  // 142.
  sheet.cx = width + 4 * kMargin;
  sheet.cy = height + kTabHeight + kButtonHeight + 5 * kMargin;
  const auto control = [](const char* kind, const char* window_class, int id, const char* text, int x, int y, int cx,
                          int cy) {
    res::ControlTemplate c;
    c.kind = kind;
    c.window_class = window_class;
    c.id = id;
    c.text = text;
    c.x = x, c.y = y, c.cx = cx, c.cy = cy;
    return c;
  };
  sheet.controls.push_back(control("control", "SysTabControl32", AFX_IDC_TAB_CONTROL, "", kMargin, kMargin,
                                   width + 2 * kMargin, kTabHeight));
  const int buttons_y = sheet.cy - kMargin - kButtonHeight;
  const struct {
    const char* kind;
    int id;
    const char* text;
  } buttons[] = {{"default", IDOK, "OK"}, {"push", IDCANCEL, "Abbrechen"}, {"push", ID_APPLY_NOW, "Ü&bernehmen"},
                 {"push", IDHELP, "Hilfe"}};
  // The row is aligned to the right: with a width of 228 it starts at 228 - 7 - 200 - 12 = 9, and
  // the fourth button ends at 221, one margin from the edge.
  int x = sheet.cx - kMargin - 4 * kButtonWidth - 3 * 4;
  for (const auto& b : buttons) {
    sheet.controls.push_back(control(b.kind, "Button", b.id, b.text, x, buttons_y, kButtonWidth, kButtonHeight));
    x += kButtonWidth + 4;
  }
  // The indices follow the order of the pushes: 0 is the tab control, 1 OK, 2 Cancel, 3 Apply and
  // 4 Help. Another control put in between shifts them.
  sheet.controls[3].flags.push_back("disabled");  // nothing to apply yet
  if (m_psh.dwFlags & PSH_NOAPPLYNOW) sheet.controls[3].flags.push_back("hidden");
  if (!(m_psh.dwFlags & PSH_HASHELP)) sheet.controls[4].flags.push_back("hidden");

  active_ = -1;
  m_nModalResult = -1;
  HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
  const INT_PTR result = dlg::RunDialogFrom(sheet, owner, nullptr, 0, [this](HWND hwnd) { Attach(hwnd, true); });
  active_ = -1;
  return result;
}

// Whether the old page may be left is settled by the callers; this asks only the new page. On
// false the old page stays visible and active_ is unchanged, though the new page's window may
// already exist.
bool CPropertySheet::ShowPage(int index) {
  CPropertyPage* page = GetPage(index);
  if (!page || !IsWindow(m_hWnd)) return false;
  if (!page->m_hWnd) {
    // The page's window is made when the page is first shown.
    const res::DialogTemplate* found = dlg::FindTemplate(nullptr, static_cast<int>(page->m_nIDTemplate));
    if (!found) return false;
    res::DialogTemplate t = *found;
    if (!t.Has("child")) t.flags.push_back("child");
    HWND hwnd = dlg::MakeDialogFrom(t, m_hWnd, nullptr, 0, [page](HWND h) { page->Attach(h, true); });
    if (!hwnd) return false;
    const res::DialogTemplate* sheet_units = &t;
    zt::ui::MoveWindow(hwnd, dlg::PixelsOf(*sheet_units, 2 * kMargin, 0, 0, 0).x(),
                       dlg::PixelsOf(*sheet_units, 0, kMargin + kTabHeight + kMargin, 0, 0).y(),
                       dlg::PixelsOf(*sheet_units, 0, 0, t.cx, 0).width(),
                       dlg::PixelsOf(*sheet_units, 0, 0, 0, t.cy).height(), TRUE);
  }
  if (!page->OnSetActive()) return false;
  if (CPropertyPage* old = GetActivePage(); old && old != page && old->m_hWnd) old->ShowWindow(SW_HIDE);
  active_ = index;
  page->ShowWindow(SW_SHOW);
  // The tab control sends no TCN_SELCHANGE for a selection set by message, so this does not lead
  // back into ShowPage.
  SendDlgItemMessage(AFX_IDC_TAB_CONTROL, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
  return true;
}

BOOL CPropertySheet::SetActivePage(int index) {
  if (!GetPage(index)) return FALSE;
  // Before the window exists the index is only remembered; WM_INITDIALOG reads it as the first
  // page to show.
  if (!IsWindow(m_hWnd)) {
    select_page_ = static_cast<UINT>(index);
    return TRUE;
  }
  if (CPropertyPage* old = GetActivePage(); old && old->m_hWnd && index != active_ && !old->OnKillActive())
    return FALSE;
  return ShowPage(index) ? TRUE : FALSE;
}

void CPropertySheet::OnOK() {
  if (CPropertyPage* active = GetActivePage(); active && active->m_hWnd && !active->OnKillActive()) return;
  // Only pages whose windows exist take part.
  for (CPropertyPage* page : pages_)
    if (page->m_hWnd) page->OnOK();
  EndDialog(IDOK);
}

void CPropertySheet::OnCancel() {
  for (CPropertyPage* page : pages_)
    if (page->m_hWnd) page->OnCancel();
  EndDialog(IDCANCEL);
}

void CPropertySheet::EndDialog(int result) {
  m_nModalResult = result;
  zt::ui::EndDialog(m_hWnd, result);
}

LRESULT CPropertySheet::WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_INITDIALOG: {
      for (CPropertyPage* page : pages_) {
        const std::string caption = page->Caption();
        TCITEM item;
        item.mask = TCIF_TEXT;
        item.pszText = caption.c_str();
        // The page count as index is past the end, and the tab control clamps it to its current
        // count, so tabs are appended in page order: with three pages, 3 becomes 0, 1 and 2.
        SendDlgItemMessage(AFX_IDC_TAB_CONTROL, TCM_INSERTITEM, static_cast<WPARAM>(GetPageCount()),
                           reinterpret_cast<LPARAM>(&item));
      }
      const int first = static_cast<int>(select_page_) < GetPageCount() ? static_cast<int>(select_page_) : 0;
      ShowPage(first);
      // The shown page's first control has the focus.
      if (CPropertyPage* page = GetActivePage(); page && page->m_hWnd)
        if (HWND control = dlg::FirstTabStop(page->m_hWnd)) zt::ui::SetFocus(control);
      OnInitDialog();
      return FALSE;
    }
    case WM_NOTIFY: {
      const auto* notice = reinterpret_cast<const NMHDR*>(lparam);
      if (!notice || notice->idFrom != static_cast<std::uintptr_t>(AFX_IDC_TAB_CONTROL)) break;
      if (notice->code == TCN_SELCHANGING) {
        CPropertyPage* active = GetActivePage();
        // TRUE keeps the current tab. Once the page agrees, TCN_SELCHANGE follows and shows the
        // new page without asking the old one again.
        return active && active->m_hWnd && !active->OnKillActive() ? TRUE : FALSE;
      }
      if (notice->code == TCN_SELCHANGE) {
        const int chosen = static_cast<int>(SendDlgItemMessage(AFX_IDC_TAB_CONTROL, TCM_GETCURSEL));
        // The tab has already moved by now, so when the chosen page cannot be shown the selection
        // goes back to the page still visible.
        if (!ShowPage(chosen)) SendDlgItemMessage(AFX_IDC_TAB_CONTROL, TCM_SETCURSEL, static_cast<WPARAM>(active_));
        return 0;
      }
      break;
    }
    case WM_COMMAND:
      if (HIWORD(wparam) == BN_CLICKED && (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL)) {
        if (LOWORD(wparam) == IDOK) OnOK();
        else OnCancel();
        return 0;
      }
      break;
    case WM_DESTROY:
      for (CPropertyPage* page : pages_)
        if (page->m_hWnd) page->DestroyWindow();
      break;
    default:
      break;
  }
  return CWnd::WindowProc(msg, wparam, lparam);
}

}  // namespace zt::ui
