// printer_mailer_gallery <kovpr.so> <send.png> <splash.png> <plain.png>: writes
// pictures of the printer dialog library's send dialog (with its catalog's
// texts, the ones beside the library, and a few telebook entries) and of
// the printer mailer's two splash dialogs. Offscreen unless a display is
// named.
#include <cstdio>
#include <string>
#include <vector>

#include "common/catalog/lang.h"
#include "platform/base/dynamic_library.h"
#include "platform/ui/controls/list_view_messages.h"
#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/dialog/modules.h"
#include "platform/ui/program.h"

namespace {

using namespace zt::ui;

// The template's catalog keys become the catalog's texts, as the dialog
// shows them when it opens.
void ShowCatalogTexts(HWND dialog) {
  // The handles are gathered first and the texts changed afterwards, so no control is altered
  // during the enumeration. The callback captures nothing, so the vector's address travels in the
  // LPARAM.
  std::vector<HWND> controls;
  EnumChildWindows(
      dialog,
      [](HWND child, LPARAM param) {
        reinterpret_cast<std::vector<HWND>*>(param)->push_back(child);
        // TRUE continues the enumeration; FALSE would end it after the first child.
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&controls));
  for (HWND control : controls) {
    const std::string key = WindowText(control);
    if (!key.empty()) SetWindowText(control, LS(key.c_str()));
  }
}

// Run this after ShowCatalogTexts, which would otherwise look up sample values such as "0302222"
// as catalog keys.
void FillSendDialog(HWND dialog) {
  for (const char* book : {"ANNA", "common"}) SendDlgItemMessage(dialog, 1019, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(book));
  SendDlgItemMessage(dialog, 1019, CB_SETCURSEL, 1, 0);
  const HWND list = GetDlgItem(dialog, 1023);
  const std::pair<const char*, int> columns[] = {{"Name", 82}, {"Nummer", 242}};
  for (int i = 0; i < 2; ++i) {
    LVCOLUMN column;
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = columns[i].first;
    column.cx = columns[i].second;
    SendMessage(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
  }
  const std::pair<std::string, std::string> entries[] = {
      {"Anna", "0301111"}, {"Bernd", "0302222"}, {"Berta", "0303333"}, {"Carl", "0304444"}};
  int row = 0;
  // Each pair is copied, so the pointers from data() are writable and stay valid through both
  // messages of the iteration.
  for (auto [name, number] : entries) {
    LVITEM item;
    item.mask = LVIF_TEXT;
    item.iItem = row++;
    item.pszText = name.data();
    // The returned index addresses the second column, so the number joins its name wherever the
    // list placed the row.
    const LRESULT at = SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
    item.iSubItem = 1;
    item.pszText = number.data();
    SendMessage(list, LVM_SETITEMTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&item));
  }
  LVITEM selected;
  // stateMask names the bits to change and state gives their values. Row 1 is Bernd, whose number
  // also goes into field 1001 below.
  selected.stateMask = selected.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessage(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&selected));
  SetDlgItemText(dialog, 1001, "0302222");
  SetDlgItemText(dialog, 1010, "Quarterly report");
  SetDlgItemInt(dialog, 1011, 9, FALSE);
  for (int id : {1024, 1007, 1012, 1015}) CheckDlgButton(dialog, id, BST_CHECKED);
}

// A null fill leaves the template's own texts. If the dialog cannot be created, no picture is
// written and the result is false.
bool SaveDialog(HINSTANCE module, int id, const std::string& path, void (*fill)(HWND)) {
  HWND dialog = CreateDialog(module, id, nullptr, nullptr);
  if (!dialog) return false;
  if (fill) fill(dialog);
  ShowWindow(dialog, SW_SHOW);
  // Handles the waiting messages, painting among them, before the window is captured.
  ProcessPendingMessages();
  const bool saved = SaveWindowPng(dialog, path);
  DestroyWindow(dialog);
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: printer_mailer_gallery <kovpr.so> <send.png> <splash.png> <plain.png>\n");
    return 2;
  }
  if (!InitializeWindows(argc, argv)) return 1;
  void* library = DynamicLibraryOpen(argv[1]);
  // The lookup is skipped when the library did not open, so one error branch serves both failures.
  void* entry = library ? DynamicLibrarySymbol(library, "KOVPrinterDialog") : nullptr;
  if (!entry) {
    std::fprintf(stderr, "%s: %s\n", argv[1], DynamicLibraryError().c_str());
    return 1;
  }
  // The catalog has to be loaded before the dialog is filled, because ShowCatalogTexts reads it
  // through LS.
  LangLoad(LangCatalogPathFor(argv[1]).c_str());
  // The template comes from the module that holds the entry point. The next call also uses id 101,
  // but with the program's own instance handle.
  bool saved = SaveDialog(ModuleOfAddress(entry), 101, argv[2], [](HWND dialog) {
    ShowCatalogTexts(dialog);
    FillSendDialog(dialog);
  });
  // SaveDialog stands left of &&, so this picture is attempted even after an earlier failure,
  // which still decides the exit code.
  saved = SaveDialog(AfxGetInstanceHandle(), 101, argv[3], nullptr) && saved;
  saved = SaveDialog(AfxGetInstanceHandle(), 108, argv[4], nullptr) && saved;
  // Closed last, since the send dialog was built from this library's module.
  DynamicLibraryClose(library);
  return saved ? 0 : 1;
}
