// The printer driver setup's brands: product text, brand word and captions.
#include "setup/install/install_library.h"
#include "setup/printer/printer_setup.h"

namespace zt::setup {
namespace {

constexpr const char* kVersionSuffix = " Version 3.0";

struct Brand {
  const char* product;  // ends with a blank, as the result texts take it
  const char* word;
  const char* caption_prefix;
};
constexpr Brand kFirstOem = {"Vendrin Printer driver ", "Vendrin", "Vendrin Printer Driver Setup "};
constexpr Brand kMain = {"Zentra Printer driver ", "Zentra", "Zentra Printer Driver Setup "};

}  // namespace

void ChoosePrinterBrand() {
  const Brand& b = FirstOemBrand() ? kFirstOem : kMain;
  InstallState& s = State();
  s.product = b.product;
  s.brand_word = b.word;
  s.install_caption = std::string(b.caption_prefix) + "install" + kVersionSuffix;
  s.remove_caption = std::string("FAX Printer Driver remove") + kVersionSuffix;
}

PrinterRun& ThisRun() {
  static PrinterRun run;
  return run;
}

}  // namespace zt::setup
