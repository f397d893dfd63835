/*
 * Shows a server's events from the newest backwards, leaving out those below the severity chosen
 * in the combo. Events() describes how to get, step through, filter and format the rows; the base
 * class's ReloadRows and LoadMoreRows do the reading with it. The threshold is restored from the
 * registry settings as part of ReadViewSettings.
 */
#include "admin/gui/system/frm_events.h"

#include <string>
#include <utility>

#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/labels.h"
#include "admin/gui/shell/registry_settings.h"
#include "admin/gui/shell/text_helpers.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/forms/runtime.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;
using zt::com::ComPtr;

// The stored threshold held within the combo's entries, so that a reload
// always has one to read; a text that is no number is the default, none.
int HeldSeverity(const std::string& stored) {
  // The result lies between 0 and kSeverityPanic: "abc" and "-3" both give 0, and a number above
  // the top entry gives the top entry.
  if (!IsNumeric(stored)) return 0;
  const double severity = Val(stored);
  if (severity < 0) return 0;
  if (severity > kSeverityPanic) return kSeverityPanic;
  return CInt(severity);
}

}  // namespace

frmEvents::frmEvents() : ViewerForm("frmEvents", "EventView", "Events") {}

void frmEvents::Design() {
  Caption("Events");
  Move(0, 0, 10200, 6600);
  DesignServerRow();
  lblSeverity = Add<zt::ui::Label>("lblSeverity", {kRowFieldsLeft, 165, 900, 255});
  lblSeverity->Caption("Severity:");
  cboSeverity = Add<ComboBox>("cboSeverity", {kRowFieldsLeft + 960, 120, 1800, 315});
  cboSeverity->Style(vbComboDropdownList);
  DesignIntervalRow();
  lvEventView = DesignList("lvEventView");
}

void frmEvents::SEVERITYComboFill() { SeverityComboFill(*cboSeverity); }

void frmEvents::ReadViewSettings() {
  ViewerForm::ReadViewSettings();
  const std::string stored = Trim(GetRegSetting(kCompany, ProductTitle(), kMainFormSection, kSeverityKey, 0));
  // The earlier value is kept and put back, not simply cleared, so that a fill already under way
  // around this call stays marked as one.
  const bool was_filling = std::exchange(mFilling, true);
  Trap([&] { cboSeverity->ListIndex(ComboIndexOfItemData(*cboSeverity, HeldSeverity(stored))); });
  mFilling = was_filling;
}

// The walk starts at the last event and goes to the previous one each time. The view comes from
// the server's event collection.
ViewerForm::RowSource<IEventsView, IEvent> frmEvents::Events() {
  return {mEventsView,
          [](IServer& server) {
            return Object<IEventsView>(Object<IEvents>(&server, &IServer::get_Events).Get(), &IEvents::get_CreateView);
          },
          &IEventsView::get_GetLast,
          &IEventsView::get_GetPrevious,
          [this](IEvent* event) {
            // Read for every event: the threshold of the chosen entry.
            const auto threshold = cboSeverity->ItemData(cboSeverity->ListIndex());
            // The chosen severity itself passes: with a threshold of 2, events of severity 2 and 3
            // are shown and those of 1 are skipped.
            return Value<SHORT>(event, &IEvent::get_Severity) >= threshold;
          },
          [](IEvent* event) { return EventRow(event, ""); }};
}

void frmEvents::ReloadEvents() { ReloadRows(Events(), false); }

void frmEvents::LoadMoreEvents(std::int32_t count) { LoadMoreRows(Events(), count); }

}  // namespace zt::admin::gui
