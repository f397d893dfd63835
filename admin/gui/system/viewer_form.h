// What the event and process viewers share: one server's list that reloads
// itself every few seconds of the platform clock, the rows it shows read
// again from the start of its source, older rows read in batches through a
// loader control as the list is scrolled, with the choice of a reachable
// server, the interval field with its up-down, and Update. Each opening is
// a new modeless instance that reads ("HostName", host) from gParameters in
// its load and hands nothing back.
#ifndef ZT_ADMIN_GUI_SYSTEM_VIEWER_FORM_H
#define ZT_ADMIN_GUI_SYSTEM_VIEWER_FORM_H

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "admin/gui/listview/list_rows.h"
#include "admin/gui/shell/loader_control.h"
#include "admin/loadctl/dynload_interface.h"
#include "admin/model/interfaces/server_interfaces.h"
#include "platform/com/com_ptr.h"
#include "platform/ui/forms/controls.h"
#include "platform/ui/forms/form.h"
#include "platform/ui/forms/image_list.h"
#include "platform/ui/forms/list_view.h"
#include "platform/ui/forms/up_down.h"

namespace zt::admin::gui {

// The interval field's range, in seconds; 0 stops the automatic reload.
inline constexpr int kUpdateSpeedLow = 0;
inline constexpr int kUpdateSpeedHigh = 60;
inline constexpr const char* kUpdateSpeedKey = "Update Speed";

class ViewerForm : public zt::ui::Form {
 public:
  zt::ui::Label* lblServer = nullptr;
  zt::ui::ComboBox* cboServer = nullptr;
  zt::ui::Label* lblUpdateSpeed = nullptr;
  zt::ui::TextBox* edtUpdateSpeed = nullptr;
  zt::ui::UpDown* updUpdateSpeed = nullptr;
  zt::ui::CommandButton* cmdUpdate = nullptr;
  zt::ui::Timer* timLoad = nullptr;
  zt::ui::ImageList* imlIcons = nullptr;

  // True while the form sets its own controls or reads rows, a read's
  // error report included: the change handlers and the timer then do
  // nothing, so that no reload starts inside another one or its report.
  bool mFilling = false;
  std::string mHostName;
  // How many rows a reload shows: the loader's batch size, larger by every
  // batch read since.
  std::int32_t mRowsToShow = 0;

  // The list's loader control; null before the load.
  IDynamicLoad* Loader() const { return loader_.Get(); }

 protected:
  // The form's name, the settings section of its interval and the list
  // kind whose columns (and widths) it shows.
  ViewerForm(std::string name, const char* settings_section, const char* columns_kind);

  // Design, in tab order, once the form has its size: the server's row (where a viewer may add its own
  // fields at kRowFieldsLeft), the interval's row, then the list below them.
  static constexpr int kRowFieldsLeft = 5460;
  void DesignServerRow();
  void DesignIntervalRow();
  zt::ui::ListView* DesignList(const std::string& name);

  // Where a reading takes its rows from: the view kept between batches,
  // how it is opened for a server, its first and next moves, which items
  // count and the row of one.
  template <class View, class Item>
  struct RowSource {
    zt::com::ComPtr<View>& view;
    std::function<zt::com::ComPtr<View>(IServer&)> open;
    HRESULT (View::*first)(Item**);
    HRESULT (View::*next)(Item**);
    std::function<bool(Item*)> counts;
    std::function<ListRow(Item*)> row;
  };
  // A reload: the source read again from its first item, mRowsToShow rows
  // that count. With empty_first the rows go before the server is looked
  // up (a server that has gone then leaves the list empty); otherwise they
  // stay when it has gone.
  template <class View, class Item>
  void ReloadRows(const RowSource<View, Item>& source, bool empty_first) {
    ReadRows(empty_first, [&](IServer& server) {
      source.view.Reset();
      list_->Clear();
      LoaderFill fill(*loader_.Get(), mRowsToShow);
      AppendRows(source, server, fill, nullptr);
    });
  }
  // A batch of at most `count` further rows (0: all that remain); what it
  // adds, later reloads show as well.
  template <class View, class Item>
  void LoadMoreRows(const RowSource<View, Item>& source, std::int32_t count) {
    ReadRows(false, [&](IServer& server) {
      if (!source.view) list_->Clear();
      else if (StepValue<LONG>([&] { return EndItems(); }) == kNoMoreItems) return;
      LoaderFill fill(*loader_.Get(), count);
      AppendRows(source, server, fill, &mRowsToShow);
    });
  }

  // What a viewer has beside the shared controls.
  virtual void FillCombos() {}
  virtual void ReadViewSettings();
  virtual void Reload() = 0;
  virtual void LoadMore(std::int32_t count) = 0;
  virtual void ReleaseView() = 0;

  void Form_Load() override;
  void Form_Unload(int& Cancel) override;
  void Form_Resize() override;

  zt::ui::ListView* list_ = nullptr;
  zt::com::ComPtr<IDynamicLoad> loader_;

 private:
  // One reading: the host of the chosen server, the selected row kept by
  // its text, mFilling and the busy pointer for its length; `read` runs
  // only for a stored server. Errors are reported; Retry repeats the step.
  void ReadRows(bool empty_first, const std::function<void(IServer& server)>& read);
  template <class View, class Item, class Fill>
  void AppendRows(const RowSource<View, Item>& source, IServer& server, Fill& fill, std::int32_t* counted) {
    FillBatch<View, Item>(
        fill, source.view, [&] { return source.open(server); }, source.first, source.next, [&](Item* item) {
          if (!source.counts(item)) return false;
          AppendRow(*list_, source.row(item));
          if (counted) ++*counted;
          return true;
        });
  }
  LONG EndItems() const;
  std::optional<std::string> SelectedRowText() const;
  void SelectRowOfText(const std::string& text);

  // Whether the root is logged on for a reload. While the logon is lost
  // every tick would only say so again: it is told once, and again only
  // once it came back and was lost anew, or when Update asks.
  bool LoggedOnToReload();
  bool mLogonLossTold = false;

  void InitFieldLimits();
  void ListColumns();
  // The timer's event: a reload, then the timer re-armed with the field's
  // interval (stopped for 0).
  void LoadTimer();
  // Update and a change of server: an empty interval becomes "0", then the
  // timer's event at once.
  void ReloadNow();
  void UpdateSpeedChange();
  void ListKeyDown(int& key_code);

  const char* settings_section_;
  const char* columns_kind_;
};

}  // namespace zt::admin::gui

#endif
