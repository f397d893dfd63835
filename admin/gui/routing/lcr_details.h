// What the least-cost-routing forms (zones, rates, destinations) share. Their
// objects have no key of their own: each is known by its index, and all of
// them live in the root's one table, which every save writes whole.
#ifndef ZT_ADMIN_GUI_ROUTING_LCR_DETAILS_H
#define ZT_ADMIN_GUI_ROUTING_LCR_DETAILS_H

#include <functional>
#include <initializer_list>
#include <string>

#include "admin/gui/shell/details_protocol.h"
#include "admin/model/interfaces/lcr_interfaces.h"
#include "platform/com/com_ptr.h"
#include "platform/ui/forms/controls.h"

namespace zt::admin::gui {

// An index no zone, rate or destination has: their collections refuse it.
inline constexpr int kNoIndex = -2;

// A decimal index from a request or a key, kNoIndex for anything else (a
// number beyond the range would otherwise name some other object).
int IndexFrom(const std::string& text, int low, int high);

// The zone of the root's table on the slot; a table that is not there
// fails as a missing zone does.
zt::com::ComPtr<IZone> ZoneAt(SHORT index);

class LcrDetailsForm : public DetailsProtocolForm {
 protected:
  LcrDetailsForm(std::string name, DetailsKeys keys);

  // The object's index as the key by which the shared life cycle reopens it
  // after a save: a text box in a hidden frame. The frame also stands in for
  // the field container, as these forms never disable their fields as a
  // group.
  void AddIndexKey();
  void ShowIndexKey(const std::string& index);
  // The start-up's last step: element 0 with the form's key opens the
  // object whose index the element at index_at holds, "New" a new object.
  void OpenRequested(size_t index_at);
  // The start-up of a form for one zone's objects (rates, destinations):
  // the zone element 0 names, told and the form unloaded when its slot is
  // not in use, else the object of element 2 opened. zone keeps what it
  // held when the zone cannot be read.
  void StartUpInZone(SHORT& zone_index, zt::com::ComPtr<IZone>& zone);

  // In every state OK stays usable and Cancel is not the cancel button; a
  // new object is edited at once, without a key to confirm (state 3 turns
  // into 4 when NewLcrObject gives one).
  void ArrangeState(EditState state) override;
  virtual void ArrangeEmpty() {}
  virtual bool NewLcrObject() = 0;

  // The end of a save: each add a step of its own, then ILCR.Save on the
  // table taken before them, so that Retry saves the table that holds the
  // change (a broken connection makes the root read a fresh one). Given up,
  // put_back (which traps its own errors) takes the change out of the table
  // again, so that no later save writes it unasked, and the result is false.
  bool StoreInTable(std::initializer_list<std::function<void()>> adds, const std::function<void()>& put_back);

  // The root's table as the form takes its objects from it. After a broken
  // connection the root reads a fresh one; a save then starts from the
  // object as the fresh table has it (TakeFreshObject, without showing it),
  // or it would write into the old table.
  void TakeTable();
  bool BeforeWrite(int mode) override;
  virtual bool TakeFreshObject() = 0;

 private:
  const char* key_name_;
  zt::ui::TextBox* edtIndexKey = nullptr;
  zt::com::ComPtr<ILCR> mTable;
};

}  // namespace zt::admin::gui

#endif
