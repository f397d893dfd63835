#include "admin/gui/startup/main.h"

#include <string>

#include "admin/gui/shell/frm_find.h"
#include "admin/gui/shell/globals.h"
#include "admin/gui/shell/input_routines.h"
#include "admin/gui/shell/registry_settings.h"
#include "admin/gui/startup/frm_login.h"
#include "admin/gui/startup/frm_main_window.h"
#include "admin/gui/startup/frm_splash.h"
#include "platform/base/locale_info.h"
#include "platform/ui/forms/app.h"

namespace zt::admin::gui {
namespace {

WindowShownHook& ShownHook() {
  static WindowShownHook hook;
  return hook;
}

// Draws the window now, so it shows while the next steps run.
void Shown(zt::ui::Form& form) {
  zt::ui::DoEvents();
  if (ShownHook()) ShownHook()(form);
}

}  // namespace

std::unique_ptr<zt::ui::Form> gMainForm;

void SetWindowShownHook(WindowShownHook hook) { ShownHook() = std::move(hook); }

void InitDecimalSeparator() {
  RegValue value;
  char separator = 0;
  if (RegQueryNamedValue(HKEY_CURRENT_USER, "Control Panel\\International", "sDecimal", value)) {
    if (const auto* text = std::get_if<std::string>(&value); text && !text->empty()) separator = (*text)[0];
  }
  // Linux keeps the regional settings in the environment, not the registry.
  if (!separator) separator = LocaleDecimalSeparator();
  SetDecimalSeparator(separator);
}

bool Main() {
  InitDecimalSeparator();
  {
    frmLogin login;
    login.Show(zt::ui::vbModal);
    if (!login.LoggedOn()) return false;
    login.Unload();
  }
  frmSplash splash;
  splash.Show();
  Shown(splash);
  gMainForm = NewMainWindow();
  gMainForm->Load();
  // Loaded once and kept, so that its text and options stay for Find Next.
  static frmFind find;
  find.Load();
  SetFindDialog(&find);
  splash.Unload();
  gMainForm->Show();
  Shown(*gMainForm);
  return true;
}

}  // namespace zt::admin::gui
