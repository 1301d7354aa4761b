// petal/ref_ptr.h - RAII handle that keeps one reference to an engine object.
//
// A member that must outlive the frame it was made in (a mask sprite kept by a screen, an animation
// kept for later) holds a RefPtr instead of calling retain and release by hand. Copying adds a
// reference, moving transfers it, destruction or reset() drops it.
#pragma once

#include <utility>

namespace petal {

template <class T>
class RefPtr {
  public:
    RefPtr() = default;
    /// Retains `object` (may be null).
    explicit RefPtr(T* object) : object_(object) {
        if (object_ != nullptr) {
            object_->retain();
        }
    }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& other) {
        reset(other.object_);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            T* old = std::exchange(object_, std::exchange(other.object_, nullptr));
            if (old != nullptr) {
                old->release();
            }
        }
        return *this;
    }

    /// Retains `object` (may be null) and releases the one held before.
    void reset(T* object = nullptr) {
        if (object != nullptr) {
            object->retain();
        }
        T* old = std::exchange(object_, object);
        if (old != nullptr) {
            old->release();
        }
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(const RefPtr& other) const = default;

  private:
    T* object_ = nullptr;
};

}  // namespace petal
