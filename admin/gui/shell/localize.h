// Translation of a whole form at its load: every caption of its labels,
// frames, buttons, check boxes, option buttons and menus, and its toolbars'
// tool tips, through the labels; tab captions copied from hidden labels.
#ifndef ZT_ADMIN_GUI_SHELL_LOCALIZE_H
#define ZT_ADMIN_GUI_SHELL_LOCALIZE_H

#include "platform/ui/forms/controls.h"
#include "platform/ui/forms/form.h"
#include "platform/ui/forms/up_down.h"

namespace zt::admin::gui {

// The frame of hidden tab labels keeps its own caption.
inline constexpr const char* kHiddenLabelsFrame = "fraHiddenLabels";

// Translates the form's caption and controls; a caption ending in ":" is
// looked up without that one colon, which is not put back. A control that
// fails keeps its caption. Always true.
bool LocalizeForm(zt::ui::Form& form);

// Tab i takes the caption of element i of the labels. Failures are
// skipped. Always true.
bool LocalizeTabs(zt::ui::TabStrip& tabs, const zt::ui::ControlArray<zt::ui::Label>& labels);

}  // namespace zt::admin::gui

#endif
