// The up-down control, the tab strip and the masked edit box.
#ifndef ZT_PLATFORM_UI_FORMS_UP_DOWN_H
#define ZT_PLATFORM_UI_FORMS_UP_DOWN_H
#pragma GCC visibility push(default)

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/forms/control.h"
#include "platform/ui/forms/controls.h"

namespace zt::ui {

class UpDown : public Control {
 public:
  std::string TypeName() const override { return "UpDown"; }
  std::int32_t Min() const { return min_; }
  void Min(std::int32_t min);
  // Up to 2,147,483,647; Value is kept inside the range when it shrinks.
  std::int32_t Max() const { return max_; }
  void Max(std::int32_t max);
  std::int32_t Value() const { return value_; }
  // Error 380 outside Min..Max.
  void Value(std::int32_t value);
  std::int32_t Increment = 1;
  bool Wrap = false;
  // The text box that shows the value (null: none).
  TextBox* BuddyControl = nullptr;
  bool SyncBuddy = true;

  std::function<void()> Change;
  std::function<void()> UpClick;
  std::function<void()> DownClick;

  // The arrows, as the user clicks them.
  void Up();
  void Down();
  std::string DumpState() const override;

 protected:
  QWidget* CreateWidget(QWidget* parent) override;

 private:
  void Step(std::int64_t by);
  std::int32_t min_ = 0;
  std::int32_t max_ = 10;
  std::int32_t value_ = 0;
};

class TabStrip;

class Tab {
 public:
  int Index() const { return index_; }
  const std::string& Key() const { return key_; }
  const std::string& Caption() const { return caption_; }
  void Caption(const std::string& caption);
  bool Selected() const;
  std::string Tag;

 private:
  friend class TabStrip;
  TabStrip* owner_ = nullptr;
  int index_ = 0;
  std::string key_;
  std::string caption_;
};

// A tab strip with a page per tab. Controls made inside it are enabled and
// disabled with it; one put on a tab's page shows only while that tab is
// selected, the others on every page.
class TabStrip : public Control {
 public:
  std::string TypeName() const override { return "TabStrip"; }
  Tab* Add(int index = -1, const std::string& key = {}, const std::string& caption = {});
  Tab& Item(int index) const;
  Tab& Item(const std::string& key) const;
  int Count() const { return static_cast<int>(tabs_.size()); }
  Tab* SelectedItem() const;
  // Selecting by code raises Click as a user's choice does.
  void SelectedItem(Tab* tab);
  // The selected tab counted from 0, as the forms number their pages; -1
  // for none. Error 380 outside the tabs.
  int CurrentTab() const;
  void CurrentTab(int tab);
  // Puts a control made inside the strip on the page of the tab (1-based),
  // or on every page (0). Error 5 for a control of another container, 35600
  // outside the tabs.
  void Page(Control& control, int tab);
  // The tab whose page holds the control; 0 for every page.
  int PageOf(const Control& control) const;
  // A person's move by one tab (Ctrl+Tab, Ctrl+Shift+Tab anywhere in the
  // form), round from the last to the first; Click as for a click. The
  // focus on a page that went goes to the tabs.
  void StepTab(int by);
  bool IsContainer() const override { return true; }
  bool ShowsChild(const Control& child) const override;
  void RevealChild(const Control& child) override;
  std::string DumpState() const override;

 protected:
  QWidget* CreateWidget(QWidget* parent) override;
  void Connect() override;

 private:
  friend class Tab;
  void ShowPages();
  std::vector<std::unique_ptr<Tab>> tabs_;
  std::vector<std::pair<const Control*, int>> pages_;
  bool syncing_ = false;
};

// The masked edit box, as the programs use it: without a mask it is a text
// box by another name.
class MaskEdBox : public TextBox {
 public:
  std::string TypeName() const override { return "MaskEdBox"; }
  const std::string& Mask() const { return mask_; }
  // Only the empty mask: a mask would change what the field accepts, and no
  // form sets one (error 380 for any other).
  void Mask(const std::string& mask);

 private:
  std::string mask_;
};

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
