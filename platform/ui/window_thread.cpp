/*
 * Compares the calling thread with the one the QCoreApplication object lives on, and runs a call
 * directly or queues it to that thread and blocks until it is done.
 */
#include "platform/ui/window_thread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace zt::ui {

bool OnWindowThread() {
  QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

// Not the negation of OnWindowThread: without an application object both return false.
bool OffWindowThread() {
  QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() != app->thread();
}

bool RunOnWindowThread(const std::function<void()>& call) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return false;
  if (QThread::currentThread() == app->thread()) {
    call();
    return true;
  }
  // Capturing call by reference holds because the blocking connection keeps this frame alive until
  // the functor has run. On the window thread itself it would deadlock, hence the branch above.
  return QMetaObject::invokeMethod(app, [&call] { call(); }, Qt::BlockingQueuedConnection);
}

}  // namespace zt::ui
