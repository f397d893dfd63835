// The life cycle every details form shares: the request in gParameters, the
// one-shot start-up, the five edit states with the controls' arrangement,
// the key field, change tracking, the confirmation of a new key, saving on
// OK, the save question on closing and the reply ("Refresh", "-1" or " 0").
//
// A form derives from DetailsForm and supplies only what is its own:
//  - its keys (DetailsKeys) to the constructor;
//  - in Design: its caption, size and fields, its key field through
//    AddKeyField (with the key's caption label; a form of one object that
//    always exists has none and overrides ReloadObject), its field
//    container through SetFieldContainer, the changes it counts through
//    Track, and last AddFormButtons for timStartUp, picFormButtons, cmdOK
//    and cmdCancel;
//  - the object: FetchObject (Item of its collection for a key), ObjectIsNew,
//    ReleaseObject, AddObject (Add to its collection);
//  - its fields: InitFieldLimits, ClearFields, DataRead, DataWrite,
//    ValidateFields, CTRLSetFocus, and the capability routine
//    ApplyCapabilities;
//  - where it has them: ResolveParents (the pairs after element 0),
//    FillCombos, LocalizeTabStrip, BeforeWrite (questions and removals
//    between validating and writing).
// The base calls them in the pattern's order. Hooks that talk to the object
// model may raise: the base traps every call with the program's retry scheme
// (RunTrapped/Step), and in the start-up skips a failing step.
//
// The routing and printer forms keep the same life cycle under other names
// and with a few rules of their own; DetailsProtocolForm
// (details_protocol.h) gives them both, and DetailsRules below is the one
// place where their rules part from the other forms'.
#ifndef ZT_ADMIN_GUI_SHELL_DETAILS_FORM_H
#define ZT_ADMIN_GUI_SHELL_DETAILS_FORM_H

#include <cstdint>
#include <string>
#include <vector>

#include "admin/gui/shell/globals.h"
#include "platform/ui/forms/controls.h"
#include "platform/ui/forms/form.h"

namespace zt::admin::gui {

enum EditState : std::int16_t {
  EditStateEmpty = 0,     // no object; fields cleared and disabled
  EditStateLoaded = 1,    // a stored object, unchanged
  EditStateModified = 2,  // a stored object with unsaved changes
  EditStateNewKey = 3,    // the key of a new object being typed
  EditStateNew = 4,       // a new object whose key was accepted
};

// What tells one details form from another in the shared steps.
struct DetailsKeys {
  // Element 0's key for an existing object ("HostName", "GatewayUser").
  const char* key_name;
  // Label keys of the messages: the object does not exist ("ServerNotExist")
  // and a typed new key is taken ("ServerExist").
  const char* not_exist;
  const char* exist;
  // The key field's FilterKeyPress kind; its maximum is the field's MaxLength.
  int key_filter;
};

// The rules in which one family of details forms parts from another.
struct DetailsRules {
  // A failing ClearFields or DataRead ends SetEditState before the OK and
  // Cancel buttons are arranged, as well as before the fields are.
  bool failed_arrangement_skips_buttons = false;
  // NewConfirmKey answers false for a taken key even when Yes opened it.
  bool taken_key_never_confirms = false;
};

class DetailsForm : public zt::ui::Form {
 public:
  zt::ui::Timer* timStartUp = nullptr;
  zt::ui::PictureBox* picFormButtons = nullptr;
  zt::ui::CommandButton* cmdOK = nullptr;
  zt::ui::CommandButton* cmdCancel = nullptr;

  EditState mEditState = EditStateEmpty;
  bool mFilling = false;
  bool mRefresh = false;
  bool mActivated = false;

  zt::ui::TextBox& KeyField() const { return *key_field_; }
  zt::ui::Label& KeyLabel() const { return *key_label_; }
  zt::ui::Control& FieldContainer() const { return *field_container_; }

  // The pattern's procedures, public so that tests can watch the states they
  // lead to; forms call them as any procedure of their own.
  void SetEditState(EditState state);
  // False while filling; otherwise moves a loaded form to modified; true.
  bool MarkModified(zt::ui::Control& changed);
  bool LoadByKey();
  bool FindObject();
  bool NewConfirmKey();
  // Enter in the key field: NewConfirmKey while a new key is typed or was
  // accepted, LoadByKey otherwise.
  void KeyEnter();
  // The key field's look: locked with the button face; ArrangeKeyField
  // unlocks it with the window colour in EditStateNewKey.
  void LockKeyField();
  void ArrangeKeyField();
  bool SaveObject(int mode);
  bool SaveIfModified();
  bool QueryAndSaveIfModified();

  // SaveObject's modes.
  static constexpr int kSaveNew = 1;
  static constexpr int kSaveModified = 2;

 protected:
  DetailsForm(std::string name, DetailsKeys keys, DetailsRules rules = {});

  // Sets mFilling for its scope and puts back what was there before.
  class Filling {
   public:
    explicit Filling(DetailsForm& form) : form_(form), was_(form.mFilling) { form.mFilling = true; }
    ~Filling() { form_.mFilling = was_; }
    Filling(const Filling&) = delete;
    Filling& operator=(const Filling&) = delete;

   private:
    DetailsForm& form_;
    bool was_;
  };

  // Design helpers.
  // The key field (a text box that keeps Enter for itself, so that Enter
  // there confirms or reloads the key in every state) and its caption label.
  zt::ui::TextBox* AddKeyField(const std::string& name, const zt::ui::Twips& at, zt::ui::Label& caption,
                               zt::ui::Control* container = nullptr);
  // The tab strip or frame that holds every field but the key, or the one
  // field of a form that has no container.
  void SetFieldContainer(zt::ui::Control& container) { field_container_ = &container; }
  // Counts the control's edits (Change of text and combo boxes, Click of
  // check boxes, option buttons and combo boxes) through MarkModified; with
  // recheck, a counted edit runs ApplyCapabilities.
  void Track(zt::ui::Control& control, bool recheck = false);
  // fraHiddenLabels, hidden at the place given, with one element of the
  // label array per tab, captioned with the tab's caption key: the labels
  // are localized with the form and copied to the tabs when it loads.
  zt::ui::Frame* AddTabCaptionLabels(const zt::ui::Twips& at, zt::ui::ControlArray<zt::ui::Label>& labels,
                                     const std::vector<const char*>& keys);
  // timStartUp, then picFormButtons at the place given with cmdOK (the
  // default button) and cmdCancel inside it, right-aligned; call last.
  void AddFormButtons(const zt::ui::Twips& box);

  // What a form supplies.
  virtual void InitFieldLimits() = 0;
  virtual bool ClearFields() = 0;
  virtual bool DataRead() = 0;
  virtual bool DataWrite() = 0;
  virtual bool ValidateFields() = 0;
  virtual void CTRLSetFocus() = 0;
  virtual void ApplyCapabilities() {}
  // The object for the trimmed key from its collection; false for Nothing.
  virtual bool FetchObject(const std::string& key) = 0;
  virtual bool ObjectIsNew() = 0;
  virtual void ReleaseObject() = 0;
  virtual void AddObject() = 0;
  // A new key was accepted, before its fields are read; false refuses it.
  // Forms whose objects must exist on the server before they can be edited
  // store them here.
  virtual bool AcceptNewObject() { return true; }
  // The last step of a save, after DataWrite: stores the object and sets
  // mRefresh; true when the save counts as done.
  virtual bool StoreObject() {
    AddObject();
    mRefresh = true;
    return true;
  }
  // What a form arranges beyond the pattern once SetEditState has arranged
  // the state.
  virtual void ArrangeState(EditState state) { (void)state; }
  // What a form reads besides its fields once FindObject has found the
  // object (a list of its parts, say); a failure fails FindObject.
  virtual void ObjectFound() {}
  // Shows the object afresh: at the start-up of a form without a key, and
  // after every successful save. The key's object by default.
  virtual bool ReloadObject() { return LoadByKey(); }

  // The start-up's parents from the request's further pairs (RequestPair);
  // kUnload closes the form, kStayEmpty leaves it empty without loading
  // element 0, as does a failure.
  enum class Parents { kFound, kUnload, kStayEmpty };
  virtual Parents ResolveParents() { return Parents::kFound; }
  virtual void FillCombos() {}
  // Forms with a tab strip copy the hidden labels' captions to the tabs.
  virtual bool LocalizeTabStrip() { return true; }
  // The form's own questions and work between ValidateFields and DataWrite;
  // false ends the save.
  virtual bool BeforeWrite(int mode) {
    (void)mode;
    return true;
  }
  // The pair of the request at the index when its key is the one given;
  // null otherwise.
  const ParameterPair* RequestPair(size_t index, const std::string& key) const;
  // The pair at the index whatever its key; null past the request's end.
  const ParameterPair* RequestPair(size_t index) const;
  // "Field" & the key label's caption without its colon and access key &
  // "CannotBeEmpty".
  std::string KeyEmptyMessage() const;

  // Forms that override these call the base first.
  void Form_Load() override;
  void Form_Activate() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;
  void Form_Unload(int& Cancel) override;

 private:
  void StartUp();
  void ArrangeFields(bool enabled);
  void KeyFieldKeyPress(int& key_ascii);
  std::string KeyText() const;

  DetailsKeys keys_;
  DetailsRules rules_;
  zt::ui::TextBox* key_field_ = nullptr;
  zt::ui::Label* key_label_ = nullptr;
  zt::ui::Control* field_container_ = nullptr;
  // The request as the opener left it at the load.
  std::vector<ParameterPair> request_;
};

}  // namespace zt::admin::gui

#endif
