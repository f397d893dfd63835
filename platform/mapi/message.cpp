/*
 * Implements a message held in memory, with its properties in a bag, its recipients as rows of a
 * table, and its attachments as shared states mirrored by rows of a second table. Attach objects
 * are light handles on such a state and keep their message alive. Saving an attachment rebuilds
 * its table row, while saving the message only sets a marker. Init must succeed before a message
 * is used, which CreateMessage sees to. Copying works through the target's IMessage interface, so
 * the target may be another implementation.
 */
#include "platform/mapi/message.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/mapi/prop_object.h"
#include "platform/mapi/property_tags.h"

namespace zt::mapi {
namespace {

// The columns a new view starts with. Rows may hold more properties, which a reader has to ask
// for, as CopyTo does with TBL_ALL_COLUMNS.
SizedSPropTagArray(7, kRecipientColumns) = {
    7, {PR_ROWID, PR_DISPLAY_NAME, PR_RECIPIENT_TYPE, PR_ENTRYID, PR_ADDRTYPE, PR_EMAIL_ADDRESS,
        PR_SEARCH_KEY}};
SizedSPropTagArray(7, kAttachmentColumns) = {
    7, {PR_ATTACH_NUM, PR_ATTACH_METHOD, PR_DISPLAY_NAME, PR_ATTACH_FILENAME,
        PR_ATTACH_LONG_FILENAME, PR_ATTACH_SIZE, PR_RENDERING_POSITION}};

// What an attachment consists of, shared by the message's map and the open Attach objects. It
// therefore outlives DeleteAttach for as long as a handle is open. The mutex covers the embedded
// pointer, which owns one reference.
struct AttachState {
  PropertyBag bag;
  ULONG number = 0;
  bool deleted = false;
  std::mutex mutex;
  LPMESSAGE embedded = nullptr;  // PR_ATTACH_DATA_OBJ of an embedded message
  ~AttachState() {
    if (embedded) embedded->Release();
  }
};

class Message;
HRESULT CopyEmbedded(AttachState& from, LPATTACH to);

// A handle on one attachment. Several may be open on the same state, and they all work on the same
// property bag.
class Attach final : public PropObject<Attach, IAttach> {
 public:
  Attach(Message* message, std::shared_ptr<AttachState> state);
  ~Attach() override;
  HRESULT SaveChanges(ULONG flags) override;
  HRESULT OpenProperty(ULONG tag, LPCIID iid, ULONG options, ULONG flags, LPUNKNOWN* unk) override;

 private:
  PropertyBag& Bag() override { return state_->bag; }
  // A counted reference, taken in the constructor, because SaveChanges needs the message's
  // attachment table.
  Message* message_;
  std::shared_ptr<AttachState> state_;
};

class Message final : public PropObject<Message, IMessage> {
 public:
  explicit Message(SubmitHook hook) : hook_(std::move(hook)) {}
  // Moves no data; it records that a save took place, for MessageWasSaved to report.
  HRESULT SaveChanges(ULONG) override {
    saved_ = true;
    return S_OK;
  }
  bool Saved() const { return saved_; }
  ~Message() override {
    // Either table may be null here when Init failed part of the way.
    if (recipients_) recipients_->Release();
    if (attachTable_) attachTable_->Release();
  }

  // PR_ROWID and PR_ATTACH_NUM are the index properties of the two tables: rows are found,
  // replaced and deleted by them, so each row needs a unique value. If the second table fails, the
  // destructor releases the first.
  HRESULT Init() {
    HRESULT hr = CreateTable(nullptr, MAPIAllocateBuffer, MAPIAllocateMore, MAPIFreeBuffer, nullptr,
                             TBLTYPE_DYNAMIC, PR_ROWID,
                             reinterpret_cast<LPSPropTagArray>(&kRecipientColumns), &recipients_);
    if (SUCCEEDED(hr))
      hr = CreateTable(nullptr, MAPIAllocateBuffer, MAPIAllocateMore, MAPIFreeBuffer, nullptr,
                       TBLTYPE_DYNAMIC, PR_ATTACH_NUM,
                       reinterpret_cast<LPSPropTagArray>(&kAttachmentColumns), &attachTable_);
    if (FAILED(hr)) return hr;
    SPropValue flags{};
    flags.ulPropTag = PR_MESSAGE_FLAGS;
    flags.Value.l = MSGFLAG_UNSENT;
    return bag_.Put(flags);
  }

  HRESULT OpenProperty(ULONG tag, LPCIID iid, ULONG options, ULONG flags, LPUNKNOWN* unk) override {
    // A request for a table is settled here: the recipient and attachment tags give a view, any
    // other tag is refused. Everything else goes to the base class.
    if (unk && iid && IsEqualIID(*iid, IID_IMAPITable)) {
      *unk = nullptr;
      LPMAPITABLE table = nullptr;
      HRESULT hr = tag == PR_MESSAGE_RECIPIENTS   ? GetRecipientTable(0, &table)
                   : tag == PR_MESSAGE_ATTACHMENTS ? GetAttachmentTable(0, &table)
                                                   : MAPI_E_INTERFACE_NOT_SUPPORTED;
      if (SUCCEEDED(hr)) *unk = table;
      return hr;
    }
    return PropObject::OpenProperty(tag, iid, options, flags, unk);
  }

  HRESULT CopyTo(ULONG, LPCIID, LPSPropTagArray exclude, ULONG, LPMAPIPROGRESS, LPCIID, LPVOID dest,
                 ULONG flags, LPSPropProblemArray* problems) override;

  HRESULT GetAttachmentTable(ULONG, LPMAPITABLE* table) override {
    if (table == nullptr) return MAPI_E_INVALID_PARAMETER;
    return attachTable_->HrGetView(nullptr, nullptr, 0, table);
  }
  HRESULT OpenAttach(ULONG number, LPCIID, ULONG, LPATTACH* attach) override {
    if (attach == nullptr) return MAPI_E_INVALID_PARAMETER;
    *attach = nullptr;
    std::lock_guard<std::mutex> hold(mutex_);
    auto it = attachments_.find(number);
    if (it == attachments_.end()) return MAPI_E_NOT_FOUND;
    // A new handle on the existing state, so changes made through one handle are visible through
    // another before any save.
    Attach* made = Attach::New(this, it->second);
    if (made == nullptr) return MAPI_E_NOT_ENOUGH_MEMORY;
    *attach = made;
    return S_OK;
  }
  HRESULT CreateAttach(LPCIID, ULONG, ULONG* number, LPATTACH* attach) override {
    if (number == nullptr || attach == nullptr) return MAPI_E_INVALID_PARAMETER;
    *attach = nullptr;
    auto state = std::make_shared<AttachState>();
    {
      std::lock_guard<std::mutex> hold(mutex_);
      // Numbers are not reused: after 0, 1 and 2 are made and 1 is deleted, the next is 3. A
      // creation that fails later still uses up its number.
      state->number = nextAttach_++;
    }
    SPropValue num{};
    num.ulPropTag = PR_ATTACH_NUM;
    num.Value.l = static_cast<LONG>(state->number);
    HRESULT hr = state->bag.Put(num);
    if (FAILED(hr)) return hr;
    // Made before the state enters the map, so running out of memory here leaves no attachment
    // behind.
    Attach* made = Attach::New(this, state);
    if (made == nullptr) return MAPI_E_NOT_ENOUGH_MEMORY;
    {
      std::lock_guard<std::mutex> hold(mutex_);
      attachments_[state->number] = state;
    }
    // Gives the attachment its row at once, so it is listed before the caller first saves it.
    hr = AttachmentSaved(*state);
    if (FAILED(hr)) {
      made->Release();
      return hr;
    }
    *number = state->number;
    *attach = made;
    return S_OK;
  }
  HRESULT DeleteAttach(ULONG number, ULONG, LPMAPIPROGRESS, ULONG) override {
    // Declared outside the locked block so that, if this is the last reference, the state and its
    // embedded message are destroyed after the mutex is released.
    std::shared_ptr<AttachState> state;
    {
      std::lock_guard<std::mutex> hold(mutex_);
      auto it = attachments_.find(number);
      if (it == attachments_.end()) return MAPI_E_NOT_FOUND;
      state = it->second;
      attachments_.erase(it);
      // A handle that is still open then gets MAPI_E_OBJECT_DELETED on saving and does not bring
      // the row back.
      state->deleted = true;
    }
    SPropValue num{};
    num.ulPropTag = PR_ATTACH_NUM;
    num.Value.l = static_cast<LONG>(number);
    return attachTable_->HrDeleteRow(&num);
  }
  HRESULT GetRecipientTable(ULONG, LPMAPITABLE* table) override {
    if (table == nullptr) return MAPI_E_INVALID_PARAMETER;
    return recipients_->HrGetView(nullptr, nullptr, 0, table);
  }
  HRESULT ModifyRecipients(ULONG flags, LPADRLIST mods) override;
  HRESULT SubmitMessage(ULONG flags) override {
    // A hook takes over submission completely: its result is returned and MSGFLAG_SUBMIT is not
    // set here.
    if (hook_) return hook_(this, flags);
    return SetFlag(MSGFLAG_SUBMIT, true);
  }
  HRESULT SetReadFlag(ULONG flags) override { return SetFlag(MSGFLAG_READ, !(flags & CLEAR_READ_FLAG)); }

  // The attachment's row in the attachment table: its values without the
  // data, with its size.
  HRESULT AttachmentSaved(AttachState& state) {
    if (state.deleted) return MAPI_E_OBJECT_DELETED;
    ULONG count = 0;
    LPSPropValue values = nullptr;
    HRESULT hr = state.bag.Snapshot(&count, &values);
    if (FAILED(hr)) return hr;
    std::vector<SPropValue> row;
    ULONG size = 0;
    for (ULONG i = 0; i < count; ++i) {
      // Added up ahead of the filter, so the binary data counts towards the size although it stays
      // out of the row.
      size += UlPropSize(&values[i]);
      // A PR_ATTACH_SIZE from the bag is left out because the computed one is appended below, and
      // the row should hold the tag once.
      if (values[i].ulPropTag == PR_ATTACH_DATA_BIN || PROP_TYPE(values[i].ulPropTag) == PT_OBJECT ||
          values[i].ulPropTag == PR_ATTACH_SIZE)
        continue;
      row.push_back(values[i]);
    }
    SPropValue sizeValue{};
    sizeValue.ulPropTag = PR_ATTACH_SIZE;
    sizeValue.Value.l = static_cast<LONG>(size);
    row.push_back(sizeValue);
    SRow srow{0, static_cast<ULONG>(row.size()), row.data()};
    // Adds the row, or replaces the one with the same PR_ATTACH_NUM. The row's values point into
    // the snapshot, so that buffer is freed only after this call.
    hr = attachTable_->HrModifyRow(&srow);
    MAPIFreeBuffer(values);
    return hr;
  }

 private:
  PropertyBag& Bag() override { return bag_; }

  // Changes one bit of PR_MESSAGE_FLAGS and keeps the others; a missing property counts as 0. On a
  // new message (MSGFLAG_UNSENT, 8), setting MSGFLAG_READ (1) gives 9, and clearing it gives 8
  // again.
  HRESULT SetFlag(ULONG bit, bool on) {
    LPSPropValue flags = nullptr;
    SPropValue value{};
    value.ulPropTag = PR_MESSAGE_FLAGS;
    if (HrGetOneProp(this, PR_MESSAGE_FLAGS, &flags) == S_OK) value.Value.l = flags->Value.l;
    MAPIFreeBuffer(flags);
    value.Value.ul = on ? (value.Value.ul | bit) : (value.Value.ul & ~bit);
    return bag_.Put(value);
  }

  SubmitHook hook_;
  std::atomic<bool> saved_{false};
  PropertyBag bag_;
  // Guards the attachment map and the two counters. It is not held during calls into the tables or
  // into a copy's target.
  std::mutex mutex_;
  LPTABLEDATA recipients_ = nullptr;
  LPTABLEDATA attachTable_ = nullptr;
  std::map<ULONG, std::shared_ptr<AttachState>> attachments_;
  ULONG nextAttach_ = 0;
  // Keeps growing even when the whole recipient list is replaced, so a row id is not handed out
  // twice.
  ULONG nextRowId_ = 0;
};

Attach::Attach(Message* message, std::shared_ptr<AttachState> state)
    : message_(message), state_(std::move(state)) {
  message_->AddRef();
}
Attach::~Attach() { message_->Release(); }
HRESULT Attach::SaveChanges(ULONG) { return message_->AttachmentSaved(*state_); }

// PR_ATTACH_DATA_OBJ as IID_IMessage is the embedded message, made on the
// first open with MAPI_CREATE; everything else opens as a stream.
HRESULT Attach::OpenProperty(ULONG tag, LPCIID iid, ULONG options, ULONG flags, LPUNKNOWN* unk) {
  if (tag != PR_ATTACH_DATA_OBJ || iid == nullptr || !IsEqualIID(*iid, IID_IMessage))
    return PropObject::OpenProperty(tag, iid, options, flags, unk);
  if (unk == nullptr) return MAPI_E_INVALID_PARAMETER;
  *unk = nullptr;
  // Held across both the test and the creation, so that two first opens at the same time end up
  // with one embedded message.
  std::lock_guard<std::mutex> hold(state_->mutex);
  if (state_->embedded == nullptr) {
    if (!(flags & MAPI_CREATE)) return MAPI_E_NOT_FOUND;
    // No submit hook is passed on, so submitting an embedded message just sets its flag.
    HRESULT hr = CreateMessage(nullptr, &state_->embedded);
    if (FAILED(hr)) return hr;
  }
  // The state keeps its own reference; this one goes to the caller.
  state_->embedded->AddRef();
  *unk = state_->embedded;
  return S_OK;
}

// The embedded message of from (if any) copied whole into to's.
HRESULT CopyEmbedded(AttachState& from, LPATTACH to) {
  LPMESSAGE source = nullptr;
  {
    // The lock covers only taking a reference. The copy itself runs without it, and the reference
    // keeps the source alive meanwhile.
    std::lock_guard<std::mutex> hold(from.mutex);
    if (from.embedded == nullptr) return S_OK;
    source = from.embedded;
    source->AddRef();
  }
  LPUNKNOWN unk = nullptr;
  HRESULT hr = to->OpenProperty(PR_ATTACH_DATA_OBJ, &IID_IMessage, 0, MAPI_CREATE | MAPI_MODIFY, &unk);
  if (SUCCEEDED(hr)) {
    auto* target = static_cast<LPMESSAGE>(unk);
    // Copies the attachments of the embedded message too, which leads back here for messages
    // nested deeper.
    hr = source->CopyTo(0, nullptr, nullptr, 0, nullptr, &IID_IMessage, target, 0, nullptr);
    if (SUCCEEDED(hr)) hr = target->SaveChanges(KEEP_OPEN_READWRITE);
    target->Release();
  }
  source->Release();
  return hr;
}

// Applies the entries in order and stops at the first failure, without undoing earlier ones: if
// the second of three is invalid, the first stays in the table.
HRESULT Message::ModifyRecipients(ULONG flags, LPADRLIST mods) {
  if (mods == nullptr) return MAPI_E_INVALID_PARAMETER;
  if (flags & ~(MODRECIP_ADD | MODRECIP_MODIFY | MODRECIP_REMOVE)) return MAPI_E_UNKNOWN_FLAGS;
  if (flags == 0) {  // the list replaces every recipient
    ULONG deleted = 0;
    HRESULT hr = recipients_->HrDeleteRows(ROWLIST_REPLACE, nullptr, &deleted);
    if (FAILED(hr)) return hr;
    flags = MODRECIP_ADD;
  }
  for (ULONG i = 0; i < mods->cEntries; ++i) {
    const ADRENTRY& entry = mods->aEntries[i];
    if (entry.cValues > 0 && entry.rgPropVals == nullptr) return MAPI_E_INVALID_PARAMETER;
    LPSPropValue rowId = PpropFindProp(entry.rgPropVals, entry.cValues, PR_ROWID);
    // Removal wins over the other flags, and needs only PR_ROWID. A row that is already gone is
    // not an error.
    if (flags & MODRECIP_REMOVE) {
      if (rowId == nullptr) return MAPI_E_INVALID_PARAMETER;
      HRESULT hr = recipients_->HrDeleteRow(rowId);
      if (FAILED(hr) && hr != MAPI_E_NOT_FOUND) return hr;
      continue;
    }
    std::vector<SPropValue> row;
    for (ULONG j = 0; j < entry.cValues; ++j) {
      ULONG type = PROP_TYPE(entry.rgPropVals[j].ulPropTag);
      // Rows queried from a table carry PT_ERROR for columns they lack; dropping these lets CopyTo
      // pass such rows in directly. PR_ROWID is dropped because the id chosen below goes in front.
      if (type == PT_NULL || type == PT_ERROR || entry.rgPropVals[j].ulPropTag == PR_ROWID) continue;
      row.push_back(entry.rgPropVals[j]);
    }
    SPropValue id{};
    id.ulPropTag = PR_ROWID;
    // Only a modification with a PR_ROWID keeps that id, and the entry then replaces the whole
    // row, so it must carry every property worth keeping. An addition ignores an id it is given:
    // rows 4 and 7 copied to a new message become 0 and 1.
    if ((flags & MODRECIP_MODIFY) && rowId != nullptr) {
      id.Value.l = rowId->Value.l;
    } else if (flags & (MODRECIP_ADD | MODRECIP_MODIFY)) {
      std::lock_guard<std::mutex> hold(mutex_);
      id.Value.l = static_cast<LONG>(nextRowId_++);
    }
    row.insert(row.begin(), id);
    SRow srow{0, static_cast<ULONG>(row.size()), row.data()};
    HRESULT hr = recipients_->HrModifyRow(&srow);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

HRESULT Message::CopyTo(ULONG, LPCIID, LPSPropTagArray exclude, ULONG, LPMAPIPROGRESS, LPCIID,
                        LPVOID dest, ULONG flags, LPSPropProblemArray* problems) {
  // Properties go first; recipients and attachments follow only if this succeeds and the
  // destination is a message.
  HRESULT hr = CopyPropsTo(exclude, nullptr, dest, flags, problems);
  if (FAILED(hr)) return hr;
  IMessage* target = nullptr;
  if (FAILED(static_cast<IUnknown*>(dest)->QueryInterface(IID_IMessage, reinterpret_cast<void**>(&target))))
    return hr;  // not a message: the properties are all it takes
  std::vector<ULONG> skip = TagsOf(exclude);
  auto excluded = [&](ULONG tag) { return std::find(skip.begin(), skip.end(), tag) != skip.end(); };
  if (!excluded(PR_MESSAGE_RECIPIENTS)) {
    LPSRowSet rows = nullptr;
    LPMAPITABLE table = nullptr;
    hr = GetRecipientTable(0, &table);
    if (SUCCEEDED(hr)) {
      // A view shows its starting columns only, so all columns are requested to keep the
      // recipients' other properties.
      LPSPropTagArray all = nullptr;
      hr = table->QueryColumns(TBL_ALL_COLUMNS, &all);
      if (SUCCEEDED(hr)) hr = HrQueryAllRows(table, all, nullptr, nullptr, 0, &rows);
      MAPIFreeBuffer(all);
      table->Release();
    }
    if (SUCCEEDED(hr) && rows->cRows > 0)
      hr = target->ModifyRecipients(MODRECIP_ADD, reinterpret_cast<LPADRLIST>(rows));
    FreeProws(rows);
  }
  if (SUCCEEDED(hr) && !excluded(PR_MESSAGE_ATTACHMENTS)) {
    std::vector<std::shared_ptr<AttachState>> states;
    {
      std::lock_guard<std::mutex> hold(mutex_);
      // Copying the shared pointers lets the lock go before the target is called, and keeps each
      // state alive if it is deleted meanwhile.
      for (auto& [n, s] : attachments_) states.push_back(s);
    }
    for (auto& state : states) {
      ULONG number = 0;
      LPATTACH copy = nullptr;
      hr = target->CreateAttach(nullptr, 0, &number, &copy);
      if (FAILED(hr)) break;
      // The number is left out so that the copy keeps the one its target assigned: 0 and 2 here
      // become 0 and 1 in a new message.
      SizedSPropTagArray(1, num) = {1, {PR_ATTACH_NUM}};
      hr = state->bag.CopyTo(reinterpret_cast<LPSPropTagArray>(&num), nullptr, copy, 0, nullptr);
      if (SUCCEEDED(hr)) hr = CopyEmbedded(*state, copy);
      // The row made by CreateAttach predates the copied properties; saving rebuilds it with them
      // and with the new size.
      if (SUCCEEDED(hr)) hr = copy->SaveChanges(KEEP_OPEN_READWRITE);
      copy->Release();
      if (FAILED(hr)) break;
    }
  }
  target->Release();
  return hr;
}

}  // namespace

HRESULT CreateMessage(SubmitHook hook, LPMESSAGE* message) {
  if (message == nullptr) return MAPI_E_INVALID_PARAMETER;
  *message = nullptr;
  Message* made = Message::New(std::move(hook));
  if (made == nullptr) return MAPI_E_NOT_ENOUGH_MEMORY;
  // The caller's pointer is set only after this succeeds, so a half-built message is not handed
  // out.
  HRESULT hr = made->Init();
  if (FAILED(hr)) {
    made->Release();
    return hr;
  }
  *message = made;
  return S_OK;
}

bool MessageWasSaved(LPMESSAGE message) {
  // The cast gives null for a null pointer or another implementation of IMessage, and the answer
  // is then false.
  auto* ours = dynamic_cast<Message*>(message);
  return ours != nullptr && ours->Saved();
}

}  // namespace zt::mapi
