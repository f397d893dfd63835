#include "platform/ui/program.h"

#include <QApplication>
#include <QEvent>
#include <QThread>
#include <cstdlib>

#include "platform/base/kernel_objects.h"
#include "platform/base/message_box.h"
#include "platform/base/module_path.h"
#include "platform/ui/qt_internal.h"
#include "platform/ui/responder.h"
#include "platform/ui/timers.h"
#include "platform/ui/window.h"

namespace zt::ui {
namespace {

int g_posted_held = 0;
bool g_wake_held = false;

// Posted window messages reach the loop as one toolkit event per post.
class PostedDispatcher : public QObject {
 public:
  bool event(QEvent* event) override {
    if (event->type() != QEvent::User) return QObject::event(event);
    if (g_posted_held > 0) {
      g_wake_held = true;
      return true;
    }
    DispatchScope scope;
    DispatchPostedMessages();
    return true;
  }
};

PostedDispatcher* Dispatcher() {
  static PostedDispatcher* dispatcher = new PostedDispatcher;
  return dispatcher;
}

void WakeForPosted() {
  if (QCoreApplication::instance()) QCoreApplication::postEvent(Dispatcher(), new QEvent(QEvent::User));
}

int SinkThroughResponder(const char* caption, const char* text, unsigned style) {
  return MsgBox(text ? text : "", static_cast<int>(style), caption ? caption : "");
}

// The pump of waits on kernel objects: only the windows' own thread may
// deliver their messages.
bool PumpForWait() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread() && ProcessPendingMessages();
}

}  // namespace

AppObject& App() {
  static AppObject app;
  return app;
}

bool InitializeWindows(int argc, char** argv, bool offscreen_allowed) {
  (void)argc;
  (void)argv;
  if (!offscreen_allowed && !QCoreApplication::instance()) {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || !*platform) {
      const bool wayland = std::getenv("WAYLAND_DISPLAY") && *std::getenv("WAYLAND_DISPLAY");
      const bool x11 = std::getenv("DISPLAY") && *std::getenv("DISPLAY");
      if (!wayland && !x11) return false;
      // A display that cannot be opened falls back to offscreen, which is
      // refused below, instead of ending the process in the toolkit.
      setenv("QT_QPA_PLATFORM", wayland ? "wayland;xcb;offscreen" : "xcb;offscreen", 1);
      EnsureApplication();
      unsetenv("QT_QPA_PLATFORM");  // programs started from here choose their own
    }
  }
  EnsureApplication();
  if (!QGuiApplication::primaryScreen()) return false;
  if (!offscreen_allowed && IsOffscreen()) return false;
  SetPostWaker(&WakeForPosted);
  MessageBoxSetHandler(&SinkThroughResponder);
  MessageWaitSetPump(&PumpForWait);
  if (App().Path.empty()) {
    const std::string path = ModulePathOfProgram();
    const size_t slash = path.rfind('/');
    App().Path = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    App().EXEName = slash == std::string::npos ? path : path.substr(slash + 1);
  }
  // The window class the desktop knows the program's windows by.
  if (!App().EXEName.empty() && QCoreApplication::applicationName() != Q(App().EXEName))
    QCoreApplication::setApplicationName(Q(App().EXEName));
  if (HasPostedMessages()) WakeForPosted();
  return true;
}

namespace {
int g_loops_running = 0;
}  // namespace

int RunMessageLoop() {
  EnsureApplication();
  ++g_loops_running;
  const int code = QApplication::exec();
  --g_loops_running;
  return code;
}

bool MessageLoopRunning() { return g_loops_running > 0; }

void SetQuitOnLastWindowClosed(bool quit) {
  EnsureApplication();
  QGuiApplication::setQuitOnLastWindowClosed(quit);
}

void QuitMessageLoop(int code) {
  // With no loop running there is nothing to end; an exit asked for then
  // would stay pending and end the next modal loop at once.
  if (QCoreApplication::instance() && QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(code);
}

PostedMessagesHeld::PostedMessagesHeld() { ++g_posted_held; }

PostedMessagesHeld::~PostedMessagesHeld() {
  if (--g_posted_held > 0 || !g_wake_held) return;
  g_wake_held = false;
  WakeForPosted();
}

bool ProcessPendingMessages() {
  EnsureApplication();
  const bool had_posted = HasPostedMessages();
  {
    DispatchScope scope;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    DispatchPostedMessages();
    FireDueTimers();
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return had_posted;
}

}  // namespace zt::ui
