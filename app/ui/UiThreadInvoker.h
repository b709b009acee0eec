#pragma once

#include <QObject>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace vz {

// Runs calls of other threads on the thread that owns this object (the UI
// thread) and blocks each caller until its call has run, as a blocking
// queued call would -- but it can be shut down: Shutdown() releases every
// waiting caller and refuses later ones, so the UI thread never waits for a
// worker that is itself waiting for the UI thread.
//
// Ownership: a plain QObject; queued wake-ups die with it.
// Threads: Invoke from any thread; RunPending and Shutdown on the owner
// thread. Failure: a refused call reports false and does not run.
class UiThreadInvoker : public QObject {
  Q_OBJECT

 public:
  explicit UiThreadInvoker(QObject* parent = nullptr);
  ~UiThreadInvoker() override;

  // On the owner thread `call` runs at once. On any other thread it is
  // queued for the owner thread and the caller waits until it has run;
  // false (the call never runs) once Shutdown() has been called.
  bool Invoke(const std::function<void()>& call);

  // Runs every queued call now; for code on the owner thread that waits.
  void RunPending();

  // Releases every waiting caller and refuses all calls from other threads
  // from now on. Calls on the owner thread still run. Safe to repeat.
  void Shutdown();
  bool IsShutDown() const;

  // True while some other thread waits in Invoke.
  bool HasWaitingCaller() const;

 private:
  struct Job {
    const std::function<void()>* call = nullptr;
    bool running = false;
    bool done = false;
  };

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job*> queue_;
  int waiting_ = 0;
  bool shutDown_ = false;
};

}  // namespace vz
