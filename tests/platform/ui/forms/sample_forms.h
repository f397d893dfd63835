// Small forms whose handlers write what happened into one log, so a test can
// compare the order of events with the forms runtime's.
#ifndef ZT_TESTS_PLATFORM_UI_FORMS_SAMPLE_FORMS_H
#define ZT_TESTS_PLATFORM_UI_FORMS_SAMPLE_FORMS_H

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/forms/controls.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/forms/form.h"

namespace zt::ui {

using Log = std::vector<std::string>;

// The forms runtime's error number a step raises; 0 when it raises none.
inline long ErrorOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const VbError& error) {
    return error.Number();
  }
  return 0;
}

// A form that logs its own events under its name, with hooks a test may set.
class LoggingForm : public Form {
 public:
  LoggingForm(std::string name, Log& log) : Form(std::move(name)), log_(log) {}
  std::function<void(LoggingForm&)> design;
  std::function<void()> on_load;
  std::function<void()> on_activate;
  std::function<void(int& cancel, int mode)> on_query_unload;
  std::function<void(int& cancel)> on_unload;
  int initialized = 0;
  void Note(const std::string& what) { log_.push_back(Name() + "." + what); }
  // Shows the form laid out by `how`, then forgets the events of its start.
  void ShowDesigned(std::function<void(LoggingForm&)> how) {
    design = std::move(how);
    Show();
    log_.clear();
  }
  template <class T>
  T* Make(const std::string& name, const Twips& at, Control* container = nullptr, int index = -1) {
    return Add<T>(name, at, container, index);
  }

 protected:
  void Design() override {
    Move(0, 0, 6000, 4500);
    if (design) design(*this);
  }
  void Form_Initialize() override {
    ++initialized;
    Note("Initialize");
  }
  void Form_Load() override {
    Note("Load");
    if (on_load) on_load();
  }
  void Form_Activate() override {
    Note("Activate");
    if (on_activate) on_activate();
  }
  void Form_Deactivate() override { Note("Deactivate"); }
  void Form_QueryUnload(int& cancel, int mode) override {
    Note("QueryUnload(" + std::to_string(mode) + ")");
    if (on_query_unload) on_query_unload(cancel, mode);
  }
  void Form_Unload(int& cancel) override {
    Note("Unload");
    if (on_unload) on_unload(cancel);
  }

 private:
  Log& log_;
};

}  // namespace zt::ui

#endif
