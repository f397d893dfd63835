// A test in-process converter for the print shell: the "document" is a PBM
// file, copied to the output as its pages. Each call appends a line to the
// file $ZT_TEST_CONVERTER_MARK names, so a test sees whether it ran. With
// $ZT_TEST_CONVERTER_DIALOG set it first shows a dialog of that title with
// the printer's name and an OK button, and goes on once OK is pressed (the
// shell's watcher presses it).
#include <fstream>
#include <sstream>
#include <string>

#include "platform/base/kernel_objects.h"
#include "platform/com/hresult.h"
#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/program.h"

namespace {

bool g_pressed = false;

zt::ui::LRESULT DialogProc(zt::ui::HWND hwnd, zt::ui::UINT msg, zt::ui::WPARAM wparam, zt::ui::LPARAM lparam) {
  if (msg == zt::ui::WM_COMMAND && (wparam & 0xFFFF) == 1) g_pressed = true;
  return zt::ui::DefWindowProc(hwnd, msg, wparam, lparam);
}

void ShowPrintDialog(const char* title, const char* printer) {
  using namespace zt::ui;
  InitializeWindows();
  RegisterClass(WNDCLASS{"ZtTestPrintDialog", &DialogProc});
  HWND dialog = CreateWindow("ZtTestPrintDialog", title, WS_VISIBLE, 0, 0, 300, 120, nullptr, 0);
  CreateWindow("Static", printer, WS_VISIBLE, 10, 10, 200, 20, dialog, 100);
  CreateWindow("Button", "OK", WS_VISIBLE, 10, 50, 80, 24, dialog, 1);
  // The press comes from another thread, delivered between the slices.
  while (!g_pressed) MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
  DestroyWindow(dialog);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) long ZTConvertDocument(const char* input, const char* output,
                                                                        const char* printer) {
  if (const char* mark = std::getenv("ZT_TEST_CONVERTER_MARK")) std::ofstream(mark, std::ios::app) << printer << "\n";
  if (const char* title = std::getenv("ZT_TEST_CONVERTER_DIALOG")) ShowPrintDialog(title, printer);
  std::ifstream from(input, std::ios::binary);
  std::ofstream to(output, std::ios::binary);
  to << from.rdbuf();
  return to ? S_OK : E_FAIL;
}
