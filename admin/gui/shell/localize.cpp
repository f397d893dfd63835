/*
 * Replaces the captions and tool tips of a form with their translations, using the present text as
 * the lookup key. LocalizeForm should therefore run once per form, since a second run would look
 * up translated text. It also has to come before LocalizeTabs, which copies label captions as they
 * stand.
 */
#include "admin/gui/shell/localize.h"

#include "admin/gui/shell/labels.h"
#include "admin/gui/shell/text_helpers.h"
#include "platform/ui/forms/bars.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/forms/menu.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;

template <class T>
bool Translate(Control& control) {
  auto* typed = dynamic_cast<T*>(&control);
  if (!typed) return false;
  typed->Caption(Label(WithoutTrailingColon(typed->Caption())));
  return true;
}

void LocalizeControl(Control& control) {
  if (control.Name() == kHiddenLabelsFrame) return;
  // A menu's rule is no caption: it has no text to translate.
  if (auto* menu = dynamic_cast<Menu*>(&control); menu && menu->IsRule()) return;
  if (Translate<zt::ui::Label>(control) || Translate<Frame>(control) || Translate<CommandButton>(control) ||
      Translate<CheckBox>(control) || Translate<OptionButton>(control) || Translate<Menu>(control))
    return;
  if (auto* toolbar = dynamic_cast<Toolbar*>(&control)) {
    for (int i = 1; i <= toolbar->Count(); ++i) {
      Button& button = toolbar->Item(i);
      if (!button.ToolTipText().empty()) button.ToolTipText(Label(button.ToolTipText()));
    }
  }
}

}  // namespace

bool LocalizeForm(Form& form) {
  Trap([&] { form.Caption(Label(form.Caption())); });
  for (Control* control : form.Controls()) Trap([&] { LocalizeControl(*control); });
  Err().Clear();
  return true;
}

bool LocalizeTabs(TabStrip& tabs, const ControlArray<zt::ui::Label>& labels) {
  // Tabs count from 1 and labels from 0: tab 1 takes labels(0). Each tab is trapped alone, so a
  // missing label costs one caption.
  for (int i = 0; i < tabs.Count(); ++i) Trap([&] { tabs.Item(i + 1).Caption(labels(i).Caption()); });
  Err().Clear();
  return true;
}

}  // namespace zt::admin::gui
