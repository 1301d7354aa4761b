// Internal: running a fixed number of independent tasks on a few short-lived threads, for work
// that is split only when a caller waits on it (saving a picture). The calling thread takes tasks
// too, so one thread means no thread is started at all.
#pragma once

#include <functional>

namespace petal::parallel_tasks {

/// Cores this process may run on (its CPU affinity where the system reports one), at least 1.
int usableCores();

/// Runs `task(0)` .. `task(count - 1)`, each exactly once, on up to `threads` threads including
/// the calling one, and returns when all have finished. Tasks must not throw. Tasks are handed
/// out in increasing order, so a task may wait for one with a lower index to reach a point that
/// waits for nothing. When a thread cannot be started the remaining tasks run on those that did.
void runTasks(int count, int threads, const std::function<void(int)>& task);

}  // namespace petal::parallel_tasks
