/*
 * Delivers named notifications to registered handlers, in the order they were added. Observers are
 * known by a growing id, which addObserver returns and removal takes; the same name may have
 * several. Posting calls the handlers directly, before it returns.
 */
#include "petal/notification_center.h"

#include <algorithm>

#include "petal/log.h"

namespace petal {

NotificationCenter& NotificationCenter::shared() {
    static NotificationCenter center;
    return center;
}

uint64_t NotificationCenter::addObserver(std::string_view name, Handler handler) {
    if (name.empty() || !handler) {
        logWarning("petal.notification", "addObserver: a name and a handler are needed");
        // Ids start at 1, so 0 can mean that nothing was registered.
        return 0;
    }
    observers_.push_back({++lastId_, std::string(name), std::move(handler)});
    return lastId_;
}

void NotificationCenter::removeObserver(uint64_t id) {
    // An unknown id removes nothing.
    std::erase_if(observers_, [id](const Observer& observer) { return observer.id == id; });
}

void NotificationCenter::removeAllObservers() {
    observers_.clear();
}

bool NotificationCenter::isObserving(uint64_t id) const {
    return std::any_of(observers_.begin(), observers_.end(),
                       [id](const Observer& observer) { return observer.id == id; });
}

void NotificationCenter::post(std::string_view name) {
    // A copy: handlers may add and remove observers.
    std::vector<Observer> hearing;
    for (const Observer& observer : observers_) {
        if (observer.name == name) {
            hearing.push_back(observer);
        }
    }
    for (const Observer& observer : hearing) {
        // Asked again before each call, because an earlier handler may have removed this observer.
        // One added during the post is not in the copy and waits for the next post.
        if (isObserving(observer.id)) {
            observer.handler();
        }
    }
}

size_t NotificationCenter::observerCount(std::string_view name) const {
    return static_cast<size_t>(
        std::count_if(observers_.begin(), observers_.end(),
                      [name](const Observer& observer) { return observer.name == name; }));
}

}  // namespace petal
