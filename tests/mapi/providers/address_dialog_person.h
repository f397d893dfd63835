// A person at the address dialog: chooses a container in its drop-down
// list, picks listed recipients by display name and takes them into the
// well, removes recipients from the well, and ends the dialog, with clicks
// as a person makes them.
#ifndef ZT_TESTS_MAPI_PROVIDERS_ADDRESS_DIALOG_PERSON_H
#define ZT_TESTS_MAPI_PROVIDERS_ADDRESS_DIALOG_PERSON_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/dialog/testing/dialog_input.h"

namespace zttest {

struct AddressDialogPerson {
  // The dialog's controls.
  static constexpr int kContainers = 1002, kListed = 1004, kAdd = 1005, kRemove = 1006, kWellTitle = 1007,
                       kWell = 1008;

  zt::ui::HWND dialog;

  zt::ui::HWND Control(int id) const { return zt::ui::GetDlgItem(dialog, id); }
  // The lines of a list box, or of the drop-down list of containers.
  std::vector<std::string> Lines(int id) const {
    const bool combo = id == kContainers;
    std::vector<std::string> lines;
    const auto count = zt::ui::SendMessage(Control(id), combo ? zt::ui::CB_GETCOUNT : zt::ui::LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
      char text[256] = {};
      zt::ui::SendMessage(Control(id), combo ? zt::ui::CB_GETLBTEXT : zt::ui::LB_GETTEXT, static_cast<zt::ui::WPARAM>(i),
                          reinterpret_cast<zt::ui::LPARAM>(text));
      lines.push_back(text);
    }
    return lines;
  }
  std::vector<std::string> Containers() const { return Lines(kContainers); }
  std::vector<std::string> Listed() const { return Lines(kListed); }
  std::vector<std::string> Well() const { return Lines(kWell); }
  std::string WellTitle() const { return zt::ui::WindowText(Control(kWellTitle)); }

  int Row(int id, const std::string& name) const {
    const std::vector<std::string> lines = Lines(id);
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == name) return static_cast<int>(i);
    ADD_FAILURE() << "no line \"" << name << "\" in list " << id;
    return -1;
  }
  void Browse(const std::string& container) const {
    if (int row = Row(kContainers, container); row >= 0) zt::ui::testing::PickComboItem(Control(kContainers), row);
  }
  // The listed recipient clicked, then the add button.
  void Take(const std::string& name) const {
    if (int row = Row(kListed, name); row >= 0) {
      zt::ui::testing::ClickListRow(Control(kListed), row);
      zt::ui::testing::ClickWindow(Control(kAdd));
    }
  }
  // A double click on the listed recipient takes it too.
  void TakeByDoubleClick(const std::string& name) const {
    if (int row = Row(kListed, name); row >= 0) zt::ui::testing::DoubleClickListRow(Control(kListed), row);
  }
  void Remove(const std::string& name) const {
    if (int row = Row(kWell, name); row >= 0) {
      zt::ui::testing::ClickListRow(Control(kWell), row);
      zt::ui::testing::ClickWindow(Control(kRemove));
    }
  }
  void Ok() const { zt::ui::testing::ClickWindow(Control(IDOK)); }
  void Cancel() const { zt::ui::testing::ClickWindow(Control(IDCANCEL)); }
};

}  // namespace zttest

#endif
