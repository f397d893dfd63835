/*
 * Implements a pair of arrows that steps a number, a tab strip that shows and hides controls by
 * page, and the mask setter of an edit box. The arrows go through Step, which works out the new
 * number, and Value, which stores it, writes it to the buddy control and raises Change. The strip
 * keeps its tabs in step with a QTabBar found among the widget's children, and the bar's current
 * index is the sole record of the selection. Each change of it runs ShowPages, while syncing_
 * keeps changes by code from raising Click there.
 */
#include "platform/ui/forms/up_down.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <algorithm>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/ui/forms/err.h"
#include "platform/ui/forms/form.h"
#include "platform/ui/qt_internal.h"
#include "platform/ui/forms/runtime.h"

namespace zt::ui {

QWidget* UpDown::CreateWidget(QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* up = new QToolButton(box);
  up->setArrowType(Qt::UpArrow);
  up->setObjectName("up");
  auto* down = new QToolButton(box);
  down->setArrowType(Qt::DownArrow);
  down->setObjectName("down");
  // An up-down takes no focus: its arrows are no stops of the tab order.
  up->setFocusPolicy(Qt::NoFocus);
  down->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(up);
  layout->addWidget(down);
  QObject::connect(up, &QToolButton::clicked, box, [this] { Up(); });
  QObject::connect(down, &QToolButton::clicked, box, [this] { Down(); });
  return box;
}

void UpDown::Min(std::int32_t min) {
  min_ = min;
  // The value is pulled to the new bound directly, without a Change event: a minimum of 5 turns 3
  // into 5.
  if (value_ < min_) value_ = min_;
}

void UpDown::Max(std::int32_t max) {
  max_ = max;
  if (value_ > max_) value_ = max_;
}

void UpDown::Value(std::int32_t value) {
  // Accepts the bounds in either order, so a Min above Max still spans a range.
  if (value < std::min(min_, max_) || value > std::max(min_, max_)) RaiseError(vbErrInvalidPropertyValue);
  const bool changed = value != value_;
  value_ = value;
  // Written even when the number is unchanged, which brings a differently typed text back to its
  // plain form. value_ is already set, so handlers read the new value.
  if (BuddyControl && SyncBuddy && BuddyControl->Alive()) BuddyControl->Text(std::to_string(value_));
  if (changed) Raise(Change);
}

void UpDown::Step(std::int64_t by) {
  if (!Alive() || !Enabled()) return;
  // Kept in 64 bits, so a step beyond the 32-bit limits is caught by the range checks instead of
  // overflowing.
  std::int64_t value = value_;
  // The buddy's text is the value the user sees; typing there counts.
  if (BuddyControl && BuddyControl->Alive() && IsNumeric(BuddyControl->Text())) {
    const double typed = Val(BuddyControl->Text());
    // A fraction is cut off, so a typed 7.9 steps up by 1 to 8. Text outside the range is ignored
    // and the stored value is used.
    if (typed >= min_ && typed <= max_) value = static_cast<std::int64_t>(typed);
  }
  value += by;
  // With a range of 0 to 10, stepping from 10 by 1 gives 11, which becomes 0 with Wrap and 10
  // without.
  if (value > max_) value = Wrap ? min_ : max_;
  if (value < min_) value = Wrap ? max_ : min_;
  Value(static_cast<std::int32_t>(value));
}

void UpDown::Up() {
  // A changed value therefore raises Change before UpClick.
  Step(Increment);
  Raise(UpClick);
}

void UpDown::Down() {
  // Widened before the minus, so that the negation is done in 64 bits too.
  Step(-static_cast<std::int64_t>(Increment));
  Raise(DownClick);
}

std::string UpDown::DumpState() const {
  return "value=" + std::to_string(value_) + " range=" + std::to_string(min_) + ".." + std::to_string(max_);
}

namespace {

constexpr int kShift = 1, kCtrl = 2, kAlt = 4;  // of a key router's Shift argument

// Whether a person could choose another of the strip's tabs now.
bool Usable(const TabStrip& strip) {
  const QWidget* widget = strip.Widget();
  return widget && widget->isVisible() && widget->isEnabled() && strip.Count() > 1;
}

// The strip whose page holds the control, else the form's first one a
// person could use.
TabStrip* StripOfKeys(const Form& form, Control* control) {
  // Walks outwards from the control itself, so the innermost usable strip wins when strips are
  // nested. Without a control the search goes straight to the form's list.
  for (Control* c = control; c; c = c->Container())
    if (auto* strip = dynamic_cast<TabStrip*>(c); strip && Usable(*strip)) return strip;
  for (Control* c : form.Controls())
    if (auto* strip = dynamic_cast<TabStrip*>(c); strip && Usable(*strip)) return strip;
  return nullptr;
}

// Ctrl+Tab and Ctrl+Shift+Tab in a form with a tab strip go to the next
// and the previous tab.
bool RouteTabStripKeys(HWND hwnd, int vk, int shift) {
  // Shift is left out of the mask: Ctrl+Shift is 3, and 3 & 6 is 2, which passes, while Ctrl+Alt
  // is 6 and fails. Returning false leaves the key unhandled here.
  if (vk != VK_TAB || (shift & (kCtrl | kAlt)) != kCtrl) return false;
  WindowTarget* target = WindowTargetOf(hwnd);
  auto* control = dynamic_cast<Control*>(target);
  const Form* form = control ? &control->Parent() : dynamic_cast<Form*>(target);
  TabStrip* strip = form ? StripOfKeys(*form, control) : nullptr;
  if (!strip) return false;
  strip->StepTab(shift & kShift ? -1 : 1);
  return true;
}

}  // namespace

void TabStrip::StepTab(int by) {
  if (Count() < 2) return;
  const int at = CurrentTab();
  // Without a current tab, start so that forward lands on the first tab and backward on the last.
  const int from = at < 0 ? (by > 0 ? Count() - 1 : 0) : at;
  // Guarded pointers, because the Click handler run by the selection below may destroy either
  // widget.
  const QPointer<QWidget> focused = QApplication::focusWidget();
  const QPointer<QWidget> strip = widget_;
  // Adding Count() keeps the remainder from going negative. With three tabs, 2 + 1 gives 0, and 0
  // - 1 gives 2.
  SelectedItem(tabs_[static_cast<size_t>(((from + by) % Count() + Count()) % Count())].get());
  if (!strip || (focused && focused->isVisible())) return;
  // Reached when the focused control vanished with its page or nothing had the focus; the bar
  // takes it so that the keyboard still has a target.
  if (auto* bar = strip->findChild<QTabBar*>()) bar->setFocus(Qt::TabFocusReason);
}

QWidget* TabStrip::CreateWidget(QWidget* parent) {
  // The bar across the top; the rest of the strip is where the form puts
  // the controls of the tabs.
  auto* strip = new QWidget(parent);
  new QTabBar(strip);
  return strip;
}

void TabStrip::Connect() {
  SetKeyRouter(&RouteTabStripKeys);
  auto* bar = widget_->findChild<QTabBar*>();
  // Pages follow each change of the bar, but Click is left to SelectedItem when code made the
  // change.
  QObject::connect(bar, &QTabBar::currentChanged, bar, [this](int) {
    ShowPages();
    if (!syncing_) Raise(Click);
  });
}

Tab* TabStrip::Add(int index, const std::string& key, const std::string& caption) {
  if (!key.empty())
    for (auto& t : tabs_)
      if (t->key_ == key) RaiseError(ccKeyNotUnique);
  if (index > Count() + 1 || index < -1) RaiseError(ccIndexOutOfBounds);
  auto tab = std::make_unique<Tab>();
  tab->owner_ = this;
  tab->key_ = key;
  tab->caption_ = caption;
  Tab* raw = tab.get();
  const int at = index <= 0 ? Count() : index - 1;
  tabs_.insert(tabs_.begin() + at, std::move(tab));
  // The list is in order before the bar is touched, because inserting the first tab makes it
  // current and runs ShowPages at once.
  for (int i = 0; i < Count(); ++i) tabs_[i]->index_ = i + 1;
  if (auto* bar = widget_ ? widget_->findChild<QTabBar*>() : nullptr) {
    syncing_ = true;
    bar->insertTab(at, Q(caption));
    bar->setGeometry(0, 0, widget_->width(), bar->sizeHint().height());
    syncing_ = false;
  }
  return raw;
}

Tab& TabStrip::Item(int index) const {
  if (index < 1 || index > Count()) RaiseError(ccIndexOutOfBounds);
  return *tabs_[index - 1];
}

Tab& TabStrip::Item(const std::string& key) const {
  for (auto& t : tabs_)
    if (t->key_ == key) return *t;
  RaiseError(ccElementNotFound);
}

Tab* TabStrip::SelectedItem() const {
  auto* bar = widget_ ? widget_->findChild<QTabBar*>() : nullptr;
  // An empty bar reports -1, which comes out as no selection.
  if (!bar || bar->currentIndex() < 0 || bar->currentIndex() >= Count()) return nullptr;
  return tabs_[bar->currentIndex()].get();
}

void TabStrip::SelectedItem(Tab* tab) {
  auto* bar = widget_ ? widget_->findChild<QTabBar*>() : nullptr;
  if (!bar || !tab) return;
  // Compared before the bar moves. Click is raised once, after ShowPages has run and syncing_ is
  // down, and not at all for the tab already selected.
  const bool changed = bar->currentIndex() != tab->index_ - 1;
  syncing_ = true;
  bar->setCurrentIndex(tab->index_ - 1);
  syncing_ = false;
  if (changed) Raise(Click);
}

int TabStrip::CurrentTab() const {
  Tab* tab = SelectedItem();
  return tab ? tab->index_ - 1 : -1;
}

void TabStrip::CurrentTab(int tab) {
  if (tab < 0 || tab >= Count()) RaiseError(vbErrInvalidPropertyValue);
  SelectedItem(tabs_[tab].get());
}

void TabStrip::Page(Control& control, int tab) {
  if (control.Container() != this) RaiseError(vbErrInvalidProcedureCall);
  // Tabs count from 1 here, and 0 puts the control on every tab. CurrentTab, by contrast, counts
  // from 0.
  if (tab < 0 || tab > Count()) RaiseError(ccIndexOutOfBounds);
  auto it = std::find_if(pages_.begin(), pages_.end(), [&](const auto& page) { return page.first == &control; });
  // A control has one entry at most, so a second call moves it to another page.
  if (it != pages_.end()) it->second = tab;
  else pages_.emplace_back(&control, tab);
  ShowPages();
}

int TabStrip::PageOf(const Control& control) const {
  for (const auto& [held, tab] : pages_)
    if (held == &control) return tab;
  // A control never given a page counts as being on every tab.
  return 0;
}

bool TabStrip::ShowsChild(const Control& child) const {
  const int tab = PageOf(child);
  return tab == 0 || (SelectedItem() && SelectedItem()->index_ == tab);
}

void TabStrip::RevealChild(const Control& child) {
  // A control on every tab needs no switch. For the others this acts as a selection by code and
  // raises Click if the tab changes.
  if (const int tab = PageOf(child); tab > 0) SelectedItem(tabs_[tab - 1].get());
}

// Each page's controls show while its tab is selected, as far as their own
// Visible lets them.
void TabStrip::ShowPages() {
  for (const auto& [held, tab] : pages_) {
    (void)tab;
    // The page number isn't used here, as the decision lies with Shown(). Controls that are no
    // longer alive or have no widget are passed over.
    if (held->Alive() && held->widget_) held->widget_->setVisible(held->Shown());
  }
}

std::string TabStrip::DumpState() const {
  std::string out = "tabs=[";
  for (int i = 0; i < Count(); ++i) out += (i ? "|" : "") + tabs_[i]->caption_;
  out += "]";
  if (Tab* tab = SelectedItem()) out += " selected=" + std::to_string(tab->index_);
  return out;
}

void Tab::Caption(const std::string& caption) {
  caption_ = caption;
  // Without a bar only the stored caption changes.
  if (auto* bar = owner_->Widget() ? owner_->Widget()->findChild<QTabBar*>() : nullptr)
    bar->setTabText(index_ - 1, Q(caption));
}

bool Tab::Selected() const { return owner_->SelectedItem() == this; }

void MaskEdBox::Mask(const std::string& mask) {
  // A mask with any content is refused before mask_ is touched.
  if (!mask.empty()) RaiseError(vbErrInvalidPropertyValue);
  mask_ = mask;
}

}  // namespace zt::ui
