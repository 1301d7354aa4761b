#include "core/parallel_tasks.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace petal::parallel_tasks {

int usableCores() {
#if defined(__linux__)
    // hardware_concurrency counts every core of the machine, also those `taskset` or a
    // container keeps this process off.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        return std::max(1, CPU_COUNT(&set));
    }
#endif
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void runTasks(int count, int threads, const std::function<void(int)>& task) {
    if (count <= 0) {
        return;
    }
    std::atomic<int> next{0};
    auto work = [&] {
        for (int index = next.fetch_add(1); index < count; index = next.fetch_add(1)) {
            task(index);
        }
    };
    std::vector<std::thread> helpers;
    const int wanted = std::clamp(threads, 1, count) - 1;
    try {
        helpers.reserve(static_cast<size_t>(wanted));
        for (int i = 0; i < wanted; ++i) {
            helpers.emplace_back(work);
        }
    } catch (const std::system_error&) {
        // Fewer helpers than asked: the ones running (and this thread) take every task.
    } catch (const std::bad_alloc&) {
    }
    work();
    for (std::thread& helper : helpers) {
        helper.join();
    }
}

}  // namespace petal::parallel_tasks
