#include "app/ui/UiThreadInvoker.h"

#include <QThread>

#include <algorithm>

namespace vz {

UiThreadInvoker::UiThreadInvoker(QObject* parent) : QObject(parent) {}

UiThreadInvoker::~UiThreadInvoker() { Shutdown(); }

bool UiThreadInvoker::Invoke(const std::function<void()>& call) {
  if (QThread::currentThread() == thread()) {
    call();
    return true;
  }
  Job job;
  job.call = &call;
  std::unique_lock<std::mutex> lock(mutex_);
  if (shutDown_) return false;
  queue_.push_back(&job);
  ++waiting_;
  QMetaObject::invokeMethod(
      this, [this] { RunPending(); }, Qt::QueuedConnection);
  // A job the owner thread has started is always finished before we return,
  // because `job` lives on this stack.
  changed_.wait(lock, [&] { return job.done || (shutDown_ && !job.running); });
  --waiting_;
  if (!job.done) queue_.erase(std::remove(queue_.begin(), queue_.end(), &job), queue_.end());
  changed_.notify_all();
  return job.done;
}

void UiThreadInvoker::RunPending() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!queue_.empty()) {
    Job* job = queue_.front();
    queue_.pop_front();
    job->running = true;
    lock.unlock();
    (*job->call)();
    lock.lock();
    job->running = false;
    job->done = true;
    changed_.notify_all();
  }
}

void UiThreadInvoker::Shutdown() {
  std::unique_lock<std::mutex> lock(mutex_);
  shutDown_ = true;
  changed_.notify_all();
  // Callers still hold pointers into their own stacks: let them leave first.
  changed_.wait(lock, [this] { return waiting_ == 0; });
}

bool UiThreadInvoker::IsShutDown() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return shutDown_;
}

bool UiThreadInvoker::HasWaitingCaller() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return waiting_ > 0;
}

}  // namespace vz
