// A JNI local reference deleted when it goes out of scope, so a native frame that calls into Java
// many times (a frame of labels) never piles up references.
#pragma once

#include <jni.h>

namespace petal::detail {

class LocalRef {
  public:
    /// Owns `object` (may be null) of `env`'s current frame.
    LocalRef(JNIEnv* env, jobject object) : env_(env), object_(object) {}
    ~LocalRef() {
        if (object_ != nullptr) {
            env_->DeleteLocalRef(object_);
        }
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;

    /// The reference, or null.
    jobject get() const { return object_; }

  private:
    JNIEnv* env_;
    jobject object_;
};

}  // namespace petal::detail
