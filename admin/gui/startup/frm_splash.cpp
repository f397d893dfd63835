/*
 * Shows the splash and settles the application title for the rest of the run. Form_Load reads the
 * logo identifier from the root object, so the logon dialog must have created that object first.
 * The identifier selects title and picture, and the result goes into App().Title. The about box
 * shows that title and the options dialog uses it in its settings key, so the splash has to load
 * before either of them.
 */
#include "admin/gui/startup/frm_splash.h"

#include <string>

#include "admin/gui/images/pictures.h"
#include "admin/gui/shell/globals.h"
#include "admin/gui/shell/labels.h"
#include "admin/gui/shell/text_helpers.h"
#include "platform/ui/forms/app.h"
#include "platform/ui/forms/com_error.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/forms/runtime.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;

// Beside the program; a file that is missing leaves the picture as it was.
std::string LogoBesideProgram(const char* file) { return App().Path + "/" + file; }

}  // namespace

void frmSplash::Design() {
  Move(0, 0, 7200, 4200);
  BorderStyle(vbBSNone);
  StartUpPosition(vbStartUpScreen);
  picLogo = Add<Image>("picLogo", {240, 240, 2400, 2400});
  picLogo->Stretch(true);
  // This picture and the captions below are starting values; they stay wherever a step of
  // Form_Load fails.
  picLogo->Picture(PictureOf("Administrator"));
  lblProductName = Add<zt::ui::Label>("lblProductName", {2880, 360, 4080, 480});
  lblProductName->Caption("Administrator");
  lblVersion = Add<zt::ui::Label>("lblVersion", {2880, 960, 4080, 300});
  lblVersion->Caption("Version");
  lblCompany = Add<zt::ui::Label>("lblCompany", {2880, 1560, 4080, 300});
  lblCompany->Caption("Velmora Systems");
  lblAddress = Add<zt::ui::Label>("lblAddress", {2880, 1860, 4080, 300});
  lblAddress->Caption("12 Harbour Row, Kelsmouth");
  lblPhone = Add<zt::ui::Label>("lblPhone", {2880, 2160, 4080, 300});
  lblPhone->Caption("Telephone +00 100 2000, fax +00 100 2001");
  lblCopyright = Add<zt::ui::Label>("lblCopyright", {240, 3000, 6720, 900});
  lblCopyright->WordWrap(true);
  lblCopyright->Caption(
      "Copyright Velmora Systems. This program is protected by copyright law; copying or distributing it "
      "without permission is not allowed.");
}

void frmSplash::Form_Load() {
  // Every step that fails is skipped: the splash reports nothing.
  std::string logo;
  const bool have_logo = Trap([&] {
    logo = TextProperty(&Root(), &IAdministrator::get_LogoID);
  });
  // Compared in lower case, while the title keeps the identifier's own spelling. If the read
  // failed, logo is still empty and neither branch matches.
  const std::string id = LCase(logo);
  // Without an identifier the title so far stays in front.
  std::string title = have_logo ? logo : App().Title;
  if (id == "zentra") {
    title = "MORVELIN";
    ResumeNext({[&] { picLogo->Picture(LogoBesideProgram(kMorvelinLogo)); }});
  } else if (id == "vendrin") {
    title = "Vendrin";
    ResumeNext({[&] { picLogo->Picture(LogoBesideProgram(kVendrinLogo)); }});
  }
  // An identifier without a branch of its own, say "abc", gives "abc Administrator" and keeps the
  // picture from Design.
  App().Title = title + " Administrator";
  // The label text is looked up before the caption is set, so a failed lookup leaves the plain
  // "Version" in place.
  ResumeNext({[&] { lblVersion->Caption("Version " + Label("version")); }});
  lblProductName->Caption(App().Title);
  // Clears what the skipped steps may have left in the shared error object, so that later code
  // does not take it for its own.
  Err().Clear();
}

}  // namespace zt::admin::gui
