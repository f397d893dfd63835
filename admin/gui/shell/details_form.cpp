/*
 * Carries a details form from load to unload around one object and one edit state. Loading copies
 * the request and arms a one-shot timer; its tick resolves the parents, fills the combos and then
 * loads the requested object or waits for a new key. SetEditState arranges key field, fields and
 * buttons for each state, while the derived form's hooks fetch, read, validate, write and store.
 * Tracked edits turn a loaded form into a modified one, which is what makes OK save and closing
 * ask. Code that sets tracked controls needs a Filling around it, or its changes count as edits.
 */
#include "admin/gui/shell/details_form.h"

#include <utility>

#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/input_routines.h"
#include "admin/gui/shell/labels.h"
#include "admin/gui/shell/localize.h"
#include "admin/gui/shell/text_helpers.h"
#include "platform/ui/forms/runtime.h"
#include "platform/ui/messages.h"
#include "platform/ui/responder.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;

constexpr int kKeyReturn = 13;
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 375;
constexpr int kButtonGap = 120;

// The key field keeps Enter in every state: it confirms a new key or opens
// the typed one, where elsewhere on the form Enter presses OK.
class KeyTextBox : public TextBox {
 public:
  UINT DialogCode(int vk) const override { return vk == VK_RETURN ? DLGC_WANTMESSAGE : TextBox::DialogCode(vk); }
};

// Runs a hook of the form as a procedure with an error handler: false when
// it returned false or failed and the administrator ended it.
bool Trapped(const std::function<bool()>& hook) {
  bool result = false;
  if (!RunTrapped([&] { result = StepValue<bool>(hook); })) return false;
  return result;
}

// The busy pointer for a scope; the default one again on every exit.
struct BusyPointer {
  BusyPointer() { ShowBusyPointer(); }
  ~BusyPointer() { ShowDefaultPointer(); }
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;
};

}  // namespace

DetailsForm::DetailsForm(std::string name, DetailsKeys keys, DetailsRules rules)
    : Form(std::move(name)), keys_(keys), rules_(rules) {}

TextBox* DetailsForm::AddKeyField(const std::string& name, const Twips& at, zt::ui::Label& caption,
                                  Control* container) {
  key_field_ = Add<KeyTextBox>(name, at, container);
  key_label_ = &caption;
  key_field_->KeyPress = [this](int& KeyAscii) { KeyFieldKeyPress(KeyAscii); };
  return key_field_;
}

void DetailsForm::Track(Control& control, bool recheck) {
  // The handler keeps a reference to the control, so the control must live as long as its events
  // can fire. With recheck, ApplyCapabilities also runs for edits of a new object, because
  // MarkModified answers true there without changing the state.
  auto changed = [this, &control, recheck] {
    if (MarkModified(control) && recheck) ApplyCapabilities();
  };
  if (auto* text = dynamic_cast<TextBox*>(&control)) {
    text->Change = changed;
  } else if (auto* combo = dynamic_cast<ComboBox*>(&control)) {
    // Typing raises Change and picking from the list raises Click, so both are needed to catch
    // each way of editing.
    combo->Change = changed;
    combo->Click = changed;
  } else {
    control.Click = changed;
  }
}

Frame* DetailsForm::AddTabCaptionLabels(const Twips& at, ControlArray<zt::ui::Label>& labels,
                                        const std::vector<const char*>& keys) {
  auto* frame = Add<Frame>("fraHiddenLabels", at);
  frame->Visible(false);
  labels.Clear();
  for (size_t tab = 0; tab < keys.size(); ++tab) {
    auto* caption = Add<zt::ui::Label>("lbltabDetails", {0, 0, 900, 285}, frame, static_cast<int>(tab));
    caption->Caption(keys[tab]);
    labels.Add(caption);
  }
  return frame;
}

void DetailsForm::AddFormButtons(const Twips& box) {
  timStartUp = Add<Timer>("timStartUp", {});
  timStartUp->Tick = [this] { StartUp(); };
  picFormButtons = Add<PictureBox>("picFormButtons", box);
  picFormButtons->BorderStyle(0);
  const int top = (box.height - kButtonHeight) / 2;
  // Positions are worked out from the right edge: in a box 6000 wide and 600 high, Cancel starts
  // at 6000 - 120 - 1215 = 4665, OK at 4665 - 120 - 1215 = 3330, and both have their top at 112.
  const int cancel_left = box.width - kButtonGap - kButtonWidth;
  cmdOK = Add<CommandButton>("cmdOK", {cancel_left - kButtonGap - kButtonWidth, top, kButtonWidth, kButtonHeight},
                             picFormButtons);
  cmdOK->Caption("&OK");
  cmdOK->Default(true);
  cmdOK->Click = [this] {
    // A save that is refused or fails keeps the form open with its edits; in the other states
    // there is nothing to save and OK just closes.
    if ((mEditState == EditStateModified || mEditState == EditStateNew) && !SaveIfModified()) return;
    Unload();
  };
  cmdCancel = Add<CommandButton>("cmdCancel", {cancel_left, top, kButtonWidth, kButtonHeight}, picFormButtons);
  cmdCancel->Caption("&Cancel");
  cmdCancel->Click = [this] { Unload(); };
}

const ParameterPair* DetailsForm::RequestPair(size_t index, const std::string& key) const {
  return index < request_.size() && request_[index].Key == key ? &request_[index] : nullptr;
}

const ParameterPair* DetailsForm::RequestPair(size_t index) const {
  return index < request_.size() ? &request_[index] : nullptr;
}

std::string DetailsForm::KeyText() const { return Trim(key_field_->Text()); }

std::string DetailsForm::KeyEmptyMessage() const { return EmptyFieldMessage(*key_label_); }

void DetailsForm::Form_Load() {
  // The request stays as the opener left it, whatever later dialogs of the
  // form do with gParameters.
  request_ = gParameters;
  if (!LocalizeForm(*this) || !LocalizeTabStrip()) return;
  InitFieldLimits();
  mRefresh = false;
  // The object is loaded from the timer tick and not here, because the first activation sets
  // EditStateEmpty and would clear an object loaded before it.
  timStartUp->Interval(1);
  timStartUp->Enabled(true);
}

void DetailsForm::Form_Activate() {
  // Only the first activation after a load may empty the form; a later one, such as after a dialog
  // closes, would otherwise wipe the fields being edited.
  if (mActivated) return;
  mActivated = true;
  SetEditState(EditStateEmpty);
}

void DetailsForm::StartUp() {
  timStartUp->Interval(0);
  timStartUp->Enabled(false);
  // Each step that fails is skipped; the procedures it calls report their
  // own failures.
  Parents parents = Parents::kStayEmpty;
  // If ResolveParents raises, parents keeps its starting value kStayEmpty, so nothing is loaded
  // under an unresolved parent.
  ResumeNext({[&] { parents = ResolveParents(); }});
  if (parents == Parents::kUnload) {
    Err().Clear();
    Unload();
    return;
  }
  if (parents == Parents::kStayEmpty) {
    Err().Clear();
    return;
  }
  // These are two separate steps, so a failure in FillCombos does not stop the object from being
  // loaded.
  ResumeNext({[&] { FillCombos(); },
              [&] {
                // A form without a key reads no request: it shows its one object.
                if (!key_field_) {
                  ReloadObject();
                  return;
                }
                if (request_.empty()) return;
                const ParameterPair& object = request_[0];
                // With key_name "HostName", a request of ("HostName", "alpha") puts alpha in the
                // key field and loads it; ("New", ...) starts a new key, and any other first key
                // leaves the form empty.
                if (object.Key == keys_.key_name) {
                  {
                    Filling filling(*this);
                    key_field_->Text(object.Value);
                  }
                  LoadByKey();
                } else if (object.Key == "New") {
                  SetEditState(EditStateNewKey);
                }
              }});
  Err().Clear();
}

void DetailsForm::KeyFieldKeyPress(int& key_ascii) {
  FilterKeyPress(*key_field_, keys_.key_filter, key_field_->MaxLength(), key_ascii);
  if (key_ascii != kKeyReturn) return;
  // Zero cancels the key press, so the text box does nothing more with Enter once it is handled
  // here.
  key_ascii = 0;
  KeyEnter();
}

void DetailsForm::KeyEnter() {
  if (mEditState == EditStateNewKey || mEditState == EditStateNew)
    NewConfirmKey();
  else
    LoadByKey();
}

void DetailsForm::LockKeyField() {
  if (!key_field_) return;
  key_field_->Locked(true);
  key_field_->BackColor(vbButtonFace);
}

void DetailsForm::ArrangeKeyField() {
  if (!key_field_) return;
  const bool locked = mEditState != EditStateNewKey;
  key_field_->Locked(locked);
  key_field_->BackColor(locked ? vbButtonFace : vbWindowBackground);
}

bool DetailsForm::MarkModified(Control& changed) {
  (void)changed;
  if (mFilling) return false;
  // Only a loaded object becomes modified; a new one stays EditStateNew, so that SaveIfModified
  // still picks kSaveNew.
  if (mEditState == EditStateLoaded) SetEditState(EditStateModified);
  return true;
}

bool DetailsForm::LoadByKey() {
  bool loaded = false;
  RunTrapped([&] {
    if (KeyText().empty()) {
      MsgBox(Label("FillEntrypoint"), vbExclamation, Caption());
      SetFocusAndSelect(*key_field_);
      return;
    }
    if (!FindObject()) return;
    SetEditState(EditStateLoaded);
    loaded = true;
  });
  return loaded;
}

// Fetches the object but leaves the edit state alone; LoadByKey moves to EditStateLoaded only
// after true. Since found is set last, a failure in ObjectFound also counts as not found.
bool DetailsForm::FindObject() {
  BusyPointer busy;
  bool found = false;
  RunTrapped([&] {
    const std::string key = KeyText();
    if (!StepValue<bool>([&] { return FetchObject(key); })) return;
    if (StepValue<bool>([&] { return ObjectIsNew(); }) && mEditState != EditStateNewKey) {
      // The busy pointer is taken back before the message box, which would otherwise wait for an
      // answer under it.
      ShowDefaultPointer();
      MsgBox(Label(keys_.not_exist), vbExclamation, Caption());
      Unload();
      return;
    }
    Step([this] { ObjectFound(); });
    found = true;
  });
  return found;
}

bool DetailsForm::NewConfirmKey() {
  BusyPointer busy;
  bool accepted = false;
  RunTrapped([&] {
    if (FieldIsEmpty(*key_field_, KeyEmptyMessage())) {
      SetFocusAndSelect(*key_field_);
      return;
    }
    // Trimmed, as the main window and FindObject take keys: an object stored
    // under a key with blanks around it could never be opened again.
    const std::string key = KeyText();
    if (!StepValue<bool>([&] { return FetchObject(key); })) return;
    if (StepValue<bool>([&] { return ObjectIsNew(); })) {
      // The form may refuse the object or store it first, so this comes before the fields are read
      // from it.
      if (!StepValue<bool>([this] { return AcceptNewObject(); })) return;
      bool read = false;
      {
        // The fields are read here because SetEditState does not call DataRead for EditStateNew,
        // as it does for EditStateLoaded.
        Filling filling(*this);
        read = StepValue<bool>([&] { return DataRead(); });
      }
      if (!read) return;
      SetEditState(EditStateNew);
      accepted = true;
      return;
    }
    ShowDefaultPointer();
    if (MsgBox(Label(keys_.exist), vbYesNo + vbQuestion, Caption()) == vbYes) {
      // Yes drops the new key and opens the stored object instead; No leaves the state at
      // EditStateNewKey with the text selected for another key.
      accepted = LoadByKey() && !rules_.taken_key_never_confirms;
    } else {
      SetFocusAndSelect(*key_field_);
    }
  });
  return accepted;
}

void DetailsForm::ArrangeFields(bool enabled) {
  if (enabled)
    EnableContainer(*field_container_);
  else
    DisableContainer(*field_container_);
  // A form whose one field stands in for the container colours it too.
  if (auto* field = dynamic_cast<TextBox*>(field_container_))
    field->BackColor(enabled && !field->Locked() ? vbWindowBackground : vbButtonFace);
}

void DetailsForm::SetEditState(EditState state) {
  // The state is set before anything is arranged because ArrangeKeyField reads it. A failed
  // arrangement does not bring the old state back.
  mEditState = state;
  auto clear_key = [this] {
    if (!key_field_) return;
    Filling filling(*this);
    key_field_->Text("");
  };
  auto clear_fields = [this] {
    return Trapped([this] {
      Filling filling(*this);
      return ClearFields();
    });
  };
  auto show_fields = [this] {
    ArrangeFields(true);
    RunTrapped([this] { Step([this] { ApplyCapabilities(); }); });
    CTRLSetFocus();
  };
  bool arranged = true;
  switch (state) {
    case EditStateEmpty:
      ReleaseObject();
      clear_key();
      ArrangeKeyField();
      if (key_field_) SetFocusAndSelect(*key_field_);
      arranged = clear_fields();
      if (arranged) ArrangeFields(false);
      break;
    case EditStateLoaded:
      arranged = Trapped([this] {
        Filling filling(*this);
        return DataRead();
      });
      if (!arranged) break;
      ArrangeKeyField();
      show_fields();
      break;
    case EditStateModified:
      // The fields are already enabled and hold the edit just made, so they are neither read nor
      // cleared here.
      LockKeyField();
      break;
    case EditStateNewKey:
      ReleaseObject();
      clear_key();
      arranged = clear_fields();
      if (!arranged) break;
      ArrangeKeyField();
      SetFocusAndSelect(*key_field_);
      ArrangeFields(false);
      break;
    case EditStateNew:
      LockKeyField();
      show_fields();
      break;
  }
  // With the rule off, a failed read still gets its buttons arranged, so OK and Cancel fit the new
  // state although the fields were skipped.
  if (!arranged && rules_.failed_arrangement_skips_buttons) return;
  cmdOK->Enabled(state != EditStateNewKey);
  // As the form's Cancel button it answers Escape, but only while a new key is being typed.
  cmdCancel->Cancel(state == EditStateNewKey);
  ArrangeState(state);
}

// Each step runs only if the one before it returned true, so invalid fields never reach the object
// and a refused BeforeWrite leaves it unwritten. The mode matters only to BeforeWrite.
bool DetailsForm::SaveObject(int mode) {
  bool saved = false;
  RunTrapped([&] {
    if (!StepValue<bool>([this] { return ValidateFields(); })) return;
    if (!StepValue<bool>([&] { return BeforeWrite(mode); })) return;
    if (!StepValue<bool>([this] { return DataWrite(); })) return;
    saved = StepValue<bool>([this] { return StoreObject(); });
  });
  return saved;
}

// False also means there was nothing to save, so callers check for the modified or new state
// first.
bool DetailsForm::SaveIfModified() {
  BusyPointer busy;
  int mode = 0;
  if (mEditState == EditStateModified)
    mode = kSaveModified;
  else if (mEditState == EditStateNew)
    mode = kSaveNew;
  else
    return false;
  if (!SaveObject(mode)) return false;
  // The reload's result is ignored, since the object is stored by now and the save stands even if
  // showing it again fails.
  ReloadObject();
  return true;
}

// True means the form may close: nothing was unsaved, the save succeeded, or the answer was No and
// the edits are dropped. Yes followed by a failed validation gives false, and Form_QueryUnload
// then cancels the closing.
bool DetailsForm::QueryAndSaveIfModified() {
  if (mEditState != EditStateModified && mEditState != EditStateNew) return true;
  int answer = vbCancel;
  if (!RunTrapped([&] { answer = MsgBox(Label("SaveChanges"), vbYesNoCancel + vbQuestion, Caption()); }))
    return false;
  if (answer == vbYes) return SaveIfModified();
  return answer == vbNo;
}

void DetailsForm::Form_QueryUnload(int& Cancel, int UnloadMode) {
  (void)UnloadMode;
  if (!QueryAndSaveIfModified()) Cancel = 1;
}

void DetailsForm::Form_Unload(int& Cancel) {
  (void)Cancel;
  mActivated = false;
  ReleaseObject();
  request_.clear();
  // The reply takes the place of the request in gParameters, so the opener must read it there
  // after the form has closed.
  gParameters = {{"Refresh", BoolText(mRefresh)}};
}

}  // namespace zt::admin::gui
