#include "jni/jni_static_methods.h"

#include "jni/local_ref.h"
#include "petal/log.h"

namespace petal::detail {

JniStaticMethods::JniStaticMethods(std::string className, std::span<const JniMethodSpec> specs,
                                   std::string tag, std::string consequence)
    : className_(std::move(className)),
      specs_(specs.begin(), specs.end()),
      tag_(std::move(tag)),
      consequence_(std::move(consequence)),
      states_(specs.size(), State::Unknown),
      ids_(specs.size(), nullptr) {}

std::string JniStaticMethods::describe(size_t index) const {
    if (index >= specs_.size()) {
        return className_;
    }
    return className_ + "." + specs_[index].name + specs_[index].signature;
}

bool JniStaticMethods::findClass(JNIEnv* env) {
    if (classState_ != State::Unknown) {
        return classState_ == State::Found;
    }
    const LocalRef type(env, env->FindClass(className_.c_str()));
    jclass global = nullptr;
    if (type.get() != nullptr) {
        global = static_cast<jclass>(env->NewGlobalRef(type.get()));
    }
    // NoClassDefFoundError, or the class failed to initialise: the host has no usable class.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
    }
    if (global == nullptr) {
        classState_ = State::Missing;
        if (specs_.size() == 1) {
            logWarning(tag_, "the host has no %s (no such class): %s", describe(0).c_str(),
                       consequence_.c_str());
        } else {
            logWarning(tag_, "the host has no class %s: %s", className_.c_str(),
                       consequence_.c_str());
        }
        return false;
    }
    class_ = global;
    classState_ = State::Found;
    return true;
}

jmethodID JniStaticMethods::find(JNIEnv* env, size_t index) {
    if (index >= specs_.size() || env == nullptr) {
        return nullptr;
    }
    if (states_[index] != State::Unknown) {
        return ids_[index];
    }
    if (!findClass(env)) {
        states_[index] = State::Missing;
        return nullptr;
    }
    const jmethodID id =
        env->GetStaticMethodID(class_, specs_[index].name, specs_[index].signature);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();  // NoSuchMethodError, or the class failed to initialise
    }
    if (id == nullptr) {
        states_[index] = State::Missing;
        logWarning(tag_, "the host has no %s: %s", describe(index).c_str(), consequence_.c_str());
        return nullptr;
    }
    states_[index] = State::Found;
    ids_[index] = id;
    return id;
}

}  // namespace petal::detail
