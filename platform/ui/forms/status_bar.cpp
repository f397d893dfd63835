/*
 * Draws a status bar as a row of sunken labels, one per panel, or a single label in the simple
 * style. Adding a panel or changing the style rebuilds the labels; changing a text just refreshes
 * them through ShowTexts. While a time or date panel is on show, a timer calls ShowTexts too, and
 * FollowClock starts or cancels it.
 */
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>

#include "platform/ui/forms/bars.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/qt_internal.h"
#include "platform/ui/forms/runtime.h"
#include "platform/ui/timers.h"

namespace zt::ui {
namespace {

// How often the clock panels look at the clock: a new minute shows within a second.
constexpr int kClockInterval = 1000;

bool FollowsClock(const Panel& panel) { return panel.Style() == sbrTime || panel.Style() == sbrDate; }

}  // namespace

QWidget* StatusBar::CreateWidget(QWidget* parent) {
  auto* bar = new QWidget(parent);
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(2);
  widget_ = bar;
  Rebuild();
  return bar;
}

// The timer's callback holds this, so it is cancelled here; an id of 0 stands for no timer.
void StatusBar::Detached() {
  if (clock_timer_) CancelTimer(clock_timer_);
  clock_timer_ = 0;
}

// An index of 0 or -1 appends, as does Count() + 1; with three panels, 2 inserts before the
// second. Both checks come before the insertion, so an error leaves the panels as they were. Empty
// keys may repeat.
Panel* StatusBar::Add(int index, const std::string& key, const std::string& text, int style) {
  if (!key.empty())
    for (auto& p : panels_)
      if (p->key_ == key) RaiseError(ccKeyNotUnique);
  if (index > Count() + 1 || index < -1) RaiseError(ccIndexOutOfBounds);
  auto panel = std::make_unique<Panel>();
  panel->owner_ = this;
  panel->key_ = key;
  panel->text_ = text;
  panel->style_ = style;
  Panel* raw = panel.get();
  panels_.insert(panels_.begin() + (index <= 0 ? Count() : index - 1), std::move(panel));
  // An insertion shifts the panels behind it, so the 1-based indexes are written afresh.
  for (int i = 0; i < Count(); ++i) panels_[i]->index_ = i + 1;
  Rebuild();
  return raw;
}

Panel& StatusBar::Item(int index) const {
  if (index < 1 || index > Count()) RaiseError(ccIndexOutOfBounds);
  return *panels_[index - 1];
}

Panel& StatusBar::Item(const std::string& key) const {
  for (auto& p : panels_)
    if (p->key_ == key) return *p;
  RaiseError(ccElementNotFound);
}

void StatusBar::Style(int style) {
  style_ = style;
  Rebuild();
}

void StatusBar::SimpleText(const std::string& text) {
  simple_text_ = text;
  ShowTexts();
}

std::string StatusBar::Shown(const Panel& panel) const {
  if (panel.style_ == sbrTime) return FormatDate(TimeOfDay(), "Short Time");
  if (panel.style_ == sbrDate) return FormatDate(Today(), "Short Date");
  return panel.text_;
}

void StatusBar::Rebuild() {
  if (!widget_) return;
  auto* layout = static_cast<QHBoxLayout*>(widget_->layout());
  // Only here, before any event of the new labels: nothing of ours is on
  // their stack.
  while (QLayoutItem* item = layout->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  const size_t labels = style_ == sbrSimple ? 1 : panels_.size();
  for (size_t i = 0; i < labels; ++i) {
    auto* label = new QLabel(widget_);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMargin(1);
    // Text panels share the room; the clock's panels are as wide as their text.
    const bool text = style_ == sbrSimple || !FollowsClock(*panels_[i]);
    layout->addWidget(label, text ? 1 : 0);
  }
  // The labels must be in place before ShowTexts fills them, and Redock comes last because
  // DockDepth measures the filled bar.
  FollowClock();
  ShowTexts();
  Redock();
}

int StatusBar::DockDepth() const {
  if (!widget_) return 0;
  // The panel's frame and margins around one line, and the bar's own.
  constexpr int kAroundTheLine = 6;
  // The font's line height is the lower limit, so a bar without panels keeps room for one line.
  return std::max(widget_->sizeHint().height(), QFontMetrics(widget_->font()).height() + kAroundTheLine);
}

void StatusBar::ShowTexts() {
  if (!widget_) return;
  auto* layout = static_cast<QHBoxLayout*>(widget_->layout());
  for (int i = 0; i < layout->count(); ++i) {
    auto* label = qobject_cast<QLabel*>(layout->itemAt(i)->widget());
    if (!label) continue;
    // Label i belongs to panel i, which holds because Add and Style rebuild the row.
    const QString text = Q(style_ == sbrSimple ? simple_text_ : Shown(*panels_[static_cast<size_t>(i)]));
    if (label->text() != text) label->setText(text);
  }
}

void StatusBar::FollowClock() {
  bool clock = false;
  for (auto& panel : panels_) clock = clock || FollowsClock(*panel);
  clock = clock && style_ != sbrSimple && Alive();
  // Acts when the need for a timer has changed, so repeated rebuilds neither restart a running
  // timer nor start a second one.
  if (clock == (clock_timer_ != 0)) return;
  if (clock_timer_) CancelTimer(clock_timer_);
  clock_timer_ = clock ? ScheduleTimer(kClockInterval, [this] { ShowTexts(); }) : 0;
}

std::string StatusBar::DumpState() const {
  if (style_ == sbrSimple) return "\"" + simple_text_ + "\"";
  std::string out = "panels=[";
  for (int i = 0; i < Count(); ++i) out += (i ? "|" : "") + Shown(*panels_[i]);
  return out + "]";
}

void Panel::Text(const std::string& text) {
  // A time or date panel keeps this text too, but Shown gives the clock's text instead.
  text_ = text;
  owner_->ShowTexts();
}

}  // namespace zt::ui
