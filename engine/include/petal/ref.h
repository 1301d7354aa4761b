// petal/ref.h - intrusive reference counting for engine objects.
//
// An object starts with one reference, owned by whoever created it. `autorelease()` hands that
// reference to the frame's autorelease pool (petal/autorelease_pool.h), which releases it when the
// frame ends; so an object made during a frame and not retained by then (by a parent, a menu, the
// action manager or a RefPtr) is freed at the end of that frame. `release()` of the last reference
// deletes the object.
//
// Not thread-safe: every engine object lives on the one thread that runs the director.
#pragma once

namespace petal {

class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    /// Adds one reference.
    void retain();
    /// Drops one reference; the object is deleted when none is left.
    void release();
    /// Hands one reference to the current autorelease pool; returns this.
    Ref* autorelease();
    /// Number of references held, including those held by the pool.
    int referenceCount() const { return references_; }

  protected:
    Ref() = default;
    virtual ~Ref();

  private:
    int references_ = 1;
};

/// Autoreleases `object` and returns it with its own type: `return autoreleased(new Thing())`.
template <class T>
T* autoreleased(T* object) {
    if (object != nullptr) {
        object->autorelease();
    }
    return object;
}

}  // namespace petal
