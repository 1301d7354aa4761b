/*
 * Counts references inside the object, which deletes itself when the last is released; autorelease
 * leaves one release to the pool's drain.
 */
#include "petal/ref.h"

#include <cassert>

#include "petal/autorelease_pool.h"

namespace petal {

Ref::~Ref() = default;

void Ref::retain() {
    assert(references_ > 0 && "retain of a released object");
    ++references_;
}

void Ref::release() {
    assert(references_ > 0 && "release of a released object");
    if (--references_ == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::shared().add(this);
    return this;
}

}  // namespace petal
