// petal/notification_center.h - named engine notifications and the observers that hear them.
//
// The engine posts a few notifications by name (kEventComeToForeground when the host has
// recreated the drawing surface and the graphics state was reloaded); anything may observe them.
// Observers are called in the order they were added. An observer added while a notification is
// being posted hears only later posts; one removed during a post is not called after its
// removal. Not thread-safe: post and observe on the director's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace petal {

/// Posted after the host recreated the drawing surface and the graphics state was reloaded.
inline constexpr const char* kEventComeToForeground = "event_come_to_foreground";

class NotificationCenter {
  public:
    /// Called with nothing: the name says what happened.
    using Handler = std::function<void()>;

    /// The process-wide centre.
    static NotificationCenter& shared();

    /// Calls `handler` on every post of `name` from now on. Returns the observer's id (nonzero);
    /// 0 (logged, nothing added) for an empty name or handler.
    uint64_t addObserver(std::string_view name, Handler handler);
    /// Removes observer `id`; an unknown id is ignored.
    void removeObserver(uint64_t id);
    /// Removes every observer.
    void removeAllObservers();
    /// Calls every observer of `name`.
    void post(std::string_view name);
    /// Number of observers of `name`.
    size_t observerCount(std::string_view name) const;

  private:
    struct Observer {
        uint64_t id = 0;
        std::string name;
        Handler handler;
    };
    bool isObserving(uint64_t id) const;

    std::vector<Observer> observers_;
    uint64_t lastId_ = 0;
};

}  // namespace petal
