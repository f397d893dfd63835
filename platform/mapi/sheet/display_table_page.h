// A page of a display-table sheet: its dialog template from the table's
// module, its captions from the table's rows, and every control bound to
// its property of the object behind the sheet.
#ifndef ZT_PLATFORM_MAPI_SHEET_DISPLAY_TABLE_PAGE_H
#define ZT_PLATFORM_MAPI_SHEET_DISPLAY_TABLE_PAGE_H
#pragma GCC visibility push(default)

#include <memory>
#include <string>
#include <vector>

#include "platform/mapi/sheet/display_rows.h"
#include "platform/ui/dialog/property_sheet.h"

namespace zt::mapi {

// A property value with storage of its own.
struct OwnedValue {
  ULONG tag = 0;
  std::string bytes;  // a string with its terminator, or a binary
  LONG number = 0;    // PT_LONG and PT_BOOLEAN
  SPropValue View() const;
};

class CDisplayTablePage : public zt::ui::CPropertyPage {
 public:
  CDisplayTablePage(const DisplayPage& page, LPMAPIPROP props);
  ~CDisplayTablePage() override;

  // The values of the controls the user changed that were not written at
  // once; a page whose window was never made changed nothing.
  void TakeChanges(std::vector<OwnedValue>* out);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(zt::ui::WPARAM wparam, zt::ui::LPARAM lparam) override;

 private:
  struct Bound;
  void Load(Bound& bound);
  bool ValueOf(const Bound& bound, OwnedValue* out);
  void Changed(Bound& bound);

  const DisplayPage& page_;
  LPMAPIPROP props_;
  std::vector<std::unique_ptr<Bound>> bound_;
  bool loading_ = false;
};

}  // namespace zt::mapi

#pragma GCC visibility pop
#endif
