/*
 * Resolves static Java methods on demand and calls them with an array of jvalues. A call takes the
 * current thread's environment, goes through find, which first settles the class through
 * findClass, and then dispatches on the return type. The class and each method carry a three-state
 * memo, so a failed lookup is settled once, just as a successful one is. The memo is written
 * without a lock, so uses of one instance must not overlap.
 */
#include "jni/jni_static_methods.h"

#include <algorithm>
#include <array>

#include "jni/local_ref.h"
#include "petal/log.h"
#include "petal/runner/jni_host_bridge.h"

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

void JniStaticMethods::warn(const std::string& lack) const {
    if (!quiet_) {
        logWarning(tag_, "the host has no %s: %s", lack.c_str(), consequence_.c_str());
    }
}

bool JniStaticMethods::findClass(JNIEnv* env) {
    if (classState_ != State::Unknown) {
        return classState_ == State::Found;
    }
    // The local reference lasts only for this scope, while class_ is used by later calls, so a
    // global one is made. It also keeps the class loaded, which the cached method ids depend on.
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
        // With one spec the line can name the very method that is lost. With more, this single
        // line stands for all of them, since find adds none of its own when the class is missing.
        if (specs_.size() == 1) {
            warn(describe(0) + " (no such class)");
        } else {
            warn("class " + className_);
        }
        return false;
    }
    class_ = global;
    classState_ = State::Found;
    return true;
}

jmethodID JniStaticMethods::find(JNIEnv* env, size_t index) {
    // A null environment returns before any state is written, so a call made without a VM does not
    // mark the method as missing.
    if (index >= specs_.size() || env == nullptr) {
        return nullptr;
    }
    if (states_[index] != State::Unknown) {
        // A missing method's id was never set, so this gives null for it too.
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
        warn(describe(index));
        return nullptr;
    }
    states_[index] = State::Found;
    ids_[index] = id;
    return id;
}

std::vector<size_t> JniStaticMethods::findAllQuietly(JNIEnv* env) {
    quiet_ = true;
    std::vector<size_t> missing;
    for (size_t index = 0; index < specs_.size(); ++index) {
        // Each outcome stays in states_, which is why a method missing here brings no log line
        // later, when quiet_ is off again.
        if (find(env, index) == nullptr) {
            missing.push_back(index);
        }
    }
    quiet_ = false;
    return missing;
}

std::optional<jvalue> JniStaticMethods::call(size_t index, JniReturn returns,
                                             std::optional<std::string_view> text,
                                             std::span<const jvalue> values) {
    JNIEnv* env = JniHostBridge::envForCurrentThread();
    // A null env also ends in a null id, so past the check below env can be used.
    const jmethodID id = find(env, index);
    if (id == nullptr) {
        return std::nullopt;
    }
    // The arguments on the stack: a call makes no allocation of its own.
    std::array<jvalue, kMostArguments> args{};
    // The text takes one of the eight places: seven values with a text fit, eight with a text are
    // refused.
    if (values.size() + (text ? 1 : 0) > args.size()) {
        logWarning(tag_, "%s: more than %zu arguments", describe(index).c_str(), args.size());
        return std::nullopt;
    }
    const LocalRef string(env, text ? JniHostBridge::newJavaString(env, *text) : nullptr);
    size_t count = 0;
    if (text) {
        if (string.get() == nullptr) {
            return std::nullopt;
        }
        args[count++] = jvalue{.l = string.get()};
    }
    // The values start at args[1] after a text and at args[0] without one.
    std::copy(values.begin(), values.end(), args.begin() + static_cast<std::ptrdiff_t>(count));
    jvalue answer{};
    switch (returns) {
        case JniReturn::Void:
            env->CallStaticVoidMethodA(class_, id, args.data());
            break;
        case JniReturn::Boolean:
            answer.z = env->CallStaticBooleanMethodA(class_, id, args.data());
            break;
        case JniReturn::Int:
            answer.i = env->CallStaticIntMethodA(class_, id, args.data());
            break;
        case JniReturn::Float:
            answer.f = env->CallStaticFloatMethodA(class_, id, args.data());
            break;
    }
    // Checked before the answer is used, because a method that threw has no meaningful return
    // value.
    if (JniHostBridge::clearPendingException(env, describe(index))) {
        return std::nullopt;
    }
    return answer;
}

}  // namespace petal::detail
