// What the selections share: one list of rows of a kind (the user and
// group selections: with a first row that stands for none, read in batches
// through a loader control; the server selection: read whole), the find
// dialog over it, OK and Cancel, and a start-up timer. Each selection is one
// instance for the program's run; every showing starts afresh.
#ifndef ZT_ADMIN_GUI_USERS_SELECTION_FORM_H
#define ZT_ADMIN_GUI_USERS_SELECTION_FORM_H

#include <cstdint>
#include <string>

#include "admin/loadctl/dynload_interface.h"
#include "platform/com/com_ptr.h"
#include "platform/ui/forms/controls.h"
#include "platform/ui/forms/form.h"
#include "platform/ui/forms/image_list.h"
#include "platform/ui/forms/list_view.h"

namespace zt::admin::gui {

// The edit states a selection passes through.
inline constexpr int kSelectionEmpty = 0;   // before its list is read
inline constexpr int kSelectionLoaded = 1;  // its list is read

class SelectionForm : public zt::ui::Form {
 public:
  zt::ui::CommandButton* cmdFind = nullptr;
  zt::ui::PictureBox* picFormButtons = nullptr;
  zt::ui::CommandButton* cmdOK = nullptr;
  zt::ui::CommandButton* cmdCancel = nullptr;
  zt::ui::Timer* timStartUp = nullptr;
  zt::ui::ImageList* imlIcons = nullptr;

  int EditState() const { return mEditState; }
  // The list's loader control; null before the first showing.
  IDynamicLoad* Loader() const { return loader_.Get(); }

 protected:
  // The form's name and the code under which the find dialog searches its
  // list ("FUSERSELECTION"); a list read whole has no loader control.
  SelectionForm(std::string name, std::string find_code, bool batched = true);

  // Makes the list and the buttons where the form's design puts them.
  zt::ui::ListView* DesignList(const std::string& name, const zt::ui::Twips& at);
  void DesignButtons(const zt::ui::Twips& find_at, const zt::ui::Twips& buttons_at);

  // The list's columns (label keys with their widths' settings), its loader
  // control bound to it when batched and the pictures of its rows; report
  // view.
  struct Column {
    const char* header;
    const char* section;
    const char* width;
  };
  void SetColumns(std::initializer_list<Column> columns);
  // Empties the list for a first batch, but for the none row. Errors go to
  // the caller.
  void StartList();
  // Starts the list over: the view forgotten, the first batch asked through
  // the loader control, so that its later requests (the find dialog's too)
  // are batches of its size. Errors go to the caller.
  void RestartList();
  // OK enabled exactly when the list's current row is selected.
  void EnableOK();
  // The list's current row when it is selected; null otherwise.
  zt::ui::ListItem* ChosenRow() const;

  // The list's columns through SetColumns; errors go to the caller.
  virtual void ListColumns() = 0;
  // Appends the next batch of at most `count` rows (0: all that remain).
  virtual void FillList(std::int32_t count) = 0;
  // The start-up after the form is on screen (errors are skipped).
  virtual void StartUp() = 0;
  // The form's reply, written into gParameters as it unloads.
  virtual void HandBack() = 0;
  // Forgets the view the list is read from.
  virtual void ReleaseView() = 0;
  // The form's own controls arranged for the state, before the list's.
  virtual void ArrangeControls(int state) { (void)state; }

  void SetEditState(int state);

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& Cancel) override;

  zt::ui::ListView* list_ = nullptr;
  zt::com::ComPtr<IDynamicLoad> loader_;
  int mEditState = kSelectionEmpty;
  bool mFilling = false;
  bool mRefresh = false;
  bool mActivated = false;

 private:
  void OnListKeyDown(int& key_code);
  void OnListKeyPress(int& key_ascii);
  void Find_Click();
  void OK_Click();

  std::string find_code_;
  bool batched_;
};

}  // namespace zt::admin::gui

#endif
