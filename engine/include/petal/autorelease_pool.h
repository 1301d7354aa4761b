// petal/autorelease_pool.h - the per-frame pool of references handed over by `Ref::autorelease()`.
//
// The director drains the pool at the end of every frame. Tests that run without a director drain
// it themselves. Objects autoreleased while the pool drains (for example by a destructor) are
// released in the same drain.
#pragma once

#include <cstddef>
#include <vector>

namespace petal {

class Ref;

class AutoreleasePool {
  public:
    /// The one pool of the process.
    static AutoreleasePool& shared();

    /// Takes over one reference of `object`.
    void add(Ref* object);
    /// Releases every reference the pool holds; objects left with none are deleted.
    void drain();
    /// Number of references waiting for the next drain.
    size_t pendingCount() const { return objects_.size(); }
    /// True if `object` has at least one reference waiting in the pool.
    bool contains(const Ref* object) const;

  private:
    AutoreleasePool() = default;
    std::vector<Ref*> objects_;
    std::vector<Ref*> draining_;
};

}  // namespace petal
