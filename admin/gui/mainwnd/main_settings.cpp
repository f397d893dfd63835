// The main window's stored settings: position and size, splitter, display
// mode, server time-out and every list column width.
#include <functional>
#include <string>

#include "admin/gui/shell/column_widths.h"
#include "admin/gui/mainwnd/frm_main.h"
#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/globals.h"
#include "admin/gui/shell/labels.h"
#include "admin/gui/shell/registry_settings.h"
#include "platform/ui/forms/com_error.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/forms/form.h"
#include "platform/ui/responder.h"
#include "platform/ui/forms/runtime.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;

// Reads one stored value. A value its variable cannot hold is reported and
// the variable keeps its default, so the values after it are still read
// and nothing else is lost at the next save; Retry reads it again.
void ReadStored(const std::function<void()>& read) {
  while (!Trap(read)) {
    if (ReportError(Err().Number, Err().Description, Err().Source) != vbRetry) break;
  }
  Err().Clear();
}

}  // namespace

void frmMain::LoadSettings() {
  RunTrapped([&] {
    const std::string title = StepValue<std::string>([] { return ProductTitle(); });
    auto stored = [&](const char* section, const char* key, const SettingValue& fallback) {
      return GetRegSetting(kCompany, title, section, key, fallback);
    };
    float left = 1000, top = 1000, width = 10000, height = 5000, splitter = 2500;
    ReadStored([&] { left = CSng(Val(stored(kMainFormSection, "Left", 1000))); });
    ReadStored([&] { top = CSng(Val(stored(kMainFormSection, "Top", 1000))); });
    ReadStored([&] { width = CSng(Val(stored(kMainFormSection, "Width", 10000))); });
    ReadStored([&] { height = CSng(Val(stored(kMainFormSection, "Height", 5000))); });
    Step([&] { Move(CLng(left), CLng(top), CLng(width), CLng(height)); });
    ReadStored([&] { splitter = CSng(Val(stored(kMainFormSection, "Splitter", 2500))); });
    Step([&] { imgSplitter->Left(CLng(splitter)); });
    Step([&] {
      SHORT current = 0;
      CheckHresult(gAdministrator->get_ServerTimeout(&current));
      std::int16_t timeout = current;
      ReadStored([&] { timeout = CInt(Val(stored(kMainFormSection, kServerTimeoutKey, static_cast<int>(current)))); });
      CheckHresult(gAdministrator->put_ServerTimeout(timeout));
    });
    for (ColumnWidth& column : ColumnWidths()) {
      column.width = column.default_width;
      ReadStored([&] { column.width = CInt(Val(stored(column.section, column.key, column.default_width))); });
    }
    settings_loaded_ = true;
  });
}

std::int32_t frmMain::StoredListViewMode() {
  return CLng(Val(GetRegSetting(kCompany, ProductTitle(), kMainFormSection, "ListView Mode", 3)));
}

void frmMain::SaveSettings() {
  RunTrapped([&] {
    const std::string title = StepValue<std::string>([] { return ProductTitle(); });
    auto save = [&](const char* section, const char* key, const SettingValue& value) {
      Step([&] { SaveRegSetting(kCompany, title, section, key, value); });
    };
    // A minimized or maximized window keeps the place and size it had last
    // in its normal state.
    if (WindowState() == vbNormal) {
      save(kMainFormSection, "Left", Left());
      save(kMainFormSection, "Top", Top());
      save(kMainFormSection, "Width", Width());
      save(kMainFormSection, "Height", Height());
    }
    save(kMainFormSection, "ListView Mode", lvListView->View());
    save(kMainFormSection, "Splitter", imgSplitter->Left());
    Step([&] {
      // The widths of the columns on screen: those of the node last shown,
      // which the selection may have left without showing another.
      if (!shown_key_.empty()) ListViewSaveColumns(shown_kind_);
    });
    for (const ColumnWidth& column : ColumnWidths()) save(column.section, column.key, column.width);
    Step([] {
      if (gAdministrator) CheckHresult(gAdministrator->LogOff());
    });
  });
}

}  // namespace zt::admin::gui
