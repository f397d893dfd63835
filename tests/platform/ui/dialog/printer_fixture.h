// The fixture of printing tests: a folder for the PDF files, printer
// contexts chosen in the scripted print dialog as a person would choose
// them, and what the folder holds afterwards.
#ifndef ZT_TESTS_PLATFORM_UI_DIALOG_PRINTER_FIXTURE_H
#define ZT_TESTS_PLATFORM_UI_DIALOG_PRINTER_FIXTURE_H

#include <filesystem>
#include <set>
#include <string>

#include "platform/ui/dialog/printing.h"
#include "platform/ui/dialog/testing/dialog_input.h"
#include "tests/platform/base/scratch_folder.h"
#include "tests/platform/ui/dialog/pdf_pages.h"

namespace zt::ui {

class PrinterTest : public testing::DialogsTest {
 protected:
  // A printer context printing into the PDF file of that name in the
  // folder, chosen in the print dialog; null when that fails.
  HDC PrinterFor(const std::string& name) {
    Boxes().ExpectPrintDialog(Pdf(name));
    PRINTDLG pd;
    pd.Flags = PD_RETURNDC | PD_NOPAGENUMS;
    return PrintDlg(&pd) ? pd.hDC : nullptr;
  }
  std::string Pdf(const std::string& name) const { return scratch.PathOf(name); }
  // The names of the files in the folder, hidden ones too.
  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path()))
      names.insert(entry.path().filename().string());
    return names;
  }

  ScratchDir scratch{"zt_printing"};
};

}  // namespace zt::ui

#endif
