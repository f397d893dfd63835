// The rows of a server's event log: newest first, from the chosen severity
// up, the events read counted in the status bar while a batch is read.
#include <string>

#include "admin/gui/listview/kept_views.h"
#include "admin/gui/listview/list_rows.h"
#include "admin/gui/shell/labels.h"
#include "admin/gui/shell/registry_settings.h"
#include "platform/ui/forms/bars.h"
#include "platform/ui/forms/runtime.h"

namespace zt::admin::gui {
namespace {

using zt::com::ComPtr;

// The event count shows only while a batch is read, however the batch ends.
class EventCount {
 public:
  explicit EventCount(zt::ui::StatusBar& status) : panel_(status.Item(1)) {}
  ~EventCount() { panel_.Text(""); }
  void Read() { panel_.Text(std::to_string(++read_)); }

 private:
  zt::ui::Panel& panel_;
  std::int32_t read_ = 0;
};

}  // namespace

ListRow EventRow(IEvent* event, const std::string& tag) {
  const double time = Value<DATE>(event, &IEvent::get_Time);
  return {{},
          zt::ui::FormatDate(time, "General Date"),
          {SeverityLabel(Value<SHORT>(event, &IEvent::get_Severity)), TextProperty(event, &IEvent::get_OriginatorID),
           TextProperty(event, &IEvent::get_MessageText), MessageClassLabel(Value<LONG>(event, &IEvent::get_MessageClass)),
           OriginatorLabel(Value<SHORT>(event, &IEvent::get_OriginatorType))},
          tag,
          "Event"};
}

void FillEvents(ListFill& fill) {
  // Read once, before anything else: a setting that is no number stops here.
  const std::int32_t threshold = StepValue<std::int32_t>([] {
    return zt::ui::CLng(zt::ui::Trim(GetRegSetting(kCompany, ProductTitle(), kMainFormSection, kSeverityKey, 0)));
  });
  ComPtr<IServer> server = fill.FindServer(1);
  if (!server) return;
  const std::string host = StepValue<std::string>([&] { return HostNameOf(server.Get()); });
  EventCount count(fill.Status());
  FillBatch<IEventsView, IEvent>(
      fill, gEventsView,
      [&] { return Object<IEventsView>(Object<IEvents>(server.Get(), &IServer::get_Events).Get(), &IEvents::get_CreateView); },
      &IEventsView::get_GetLast, &IEventsView::get_GetPrevious, [&](IEvent* event) {
        const SHORT severity = Value<SHORT>(event, &IEvent::get_Severity);
        count.Read();
        if (severity < threshold) return false;
        AppendRow(fill.List(), EventRow(event, host));
        return true;
      });
}

}  // namespace zt::admin::gui
