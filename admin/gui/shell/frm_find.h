// The find dialog: searches a list's rows for a text with the object
// model's wildcard matcher and selects the first row that matches, having
// the list's owner load further batches while the list is not complete.
// One instance lives for the program's run, so that its text and options
// stay for Find Next.
#ifndef ZT_ADMIN_GUI_SHELL_FRM_FIND_H
#define ZT_ADMIN_GUI_SHELL_FRM_FIND_H

#include <cstdint>
#include <functional>
#include <string>

#include "admin/loadctl/dynload_interface.h"
#include "platform/ui/forms/controls.h"
#include "platform/ui/forms/form.h"
#include "platform/ui/forms/list_view.h"

namespace zt::admin::gui {

inline constexpr int kFindTextChars = 40;
// The main window's code.
inline constexpr const char* kFindMain = "FMAIN";

// A list a form lets the dialog search, registered under the form's code
// ("FMAIN", "FUSERSELECTION", ...): the list, its loader control (null when
// every row is always present) and the routine that appends the next batch
// of the given number of rows.
struct FindTarget {
  std::function<zt::ui::ListView*()> list;
  std::function<IDynamicLoad*()> loader;
  std::function<void(std::int32_t items)> load_batch;
};
void RegisterFindTarget(const std::string& code, FindTarget target);
void UnregisterFindTarget(const std::string& code);

class frmFind : public zt::ui::Form {
 public:
  frmFind() : Form("frmFind") {}

  zt::ui::Label* lblServerTimeout = nullptr;
  zt::ui::TextBox* edtFindText = nullptr;
  zt::ui::CheckBox* chkWholeWord = nullptr;
  zt::ui::CheckBox* chkMatchCase = nullptr;
  zt::ui::CommandButton* cmdFind = nullptr;
  zt::ui::CommandButton* cmdCancel = nullptr;

  // True right after a search started from the dialog found a row.
  bool Found = false;

  // The whole search, loading further batches through the caller's target
  // while nothing matched and the list is not complete. Errors are
  // reported; the search then ends without a row.
  bool PressFind(const std::string& find_text, int whole_word, int match_case, zt::ui::ListView& list,
                 const std::string& caller, IDynamicLoad* loader, bool from_start);
  // The search over the rows present.
  bool PressFindOnePart(const std::string& find_text, int whole_word, int match_case, zt::ui::ListView& list,
                        bool ask_at_end, bool from_start);
  // Find Next of the form registered under the code: the dialog's text and
  // options, its list, without showing the dialog.
  bool FindNext(const std::string& caller);

 protected:
  void Design() override;
  void Form_Load() override;
  void Form_Activate() override;

 private:
  struct Search;
  void Search_Click();
};

// The program's one find dialog; null until the start-up loads it.
frmFind* FindDialog();
void SetFindDialog(frmFind* dialog);

}  // namespace zt::admin::gui

#endif
