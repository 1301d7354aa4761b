/*
 * Holds the process's Java VM and makes static Java calls from native code, with text converted
 * between UTF-8 and Java's UTF-16. lookUpStaticMethod resolves a method once, keeps it in found_
 * and answers a token; invokeStaticMethod takes the method back with that token and calls it. Both
 * get their environment from envForCurrentThread, so the VM has to be set first. Changing the VM
 * empties found_, after which methods must be looked up again. Java exceptions raised on the way
 * are cleared here rather than left pending for the caller.
 */
#include "petal/runner/jni_host_bridge.h"

#include <climits>

#include "jni/local_ref.h"
#include "jni/utf16.h"
#include "petal/log.h"

namespace petal {
namespace {

using detail::LocalRef;

constexpr const char* kTag = "petal.jni";
constexpr jint kJniVersion = JNI_VERSION_1_4;

JavaVM*& vmSlot() {
    static JavaVM* vm = nullptr;
    return vm;
}

// Clears the exception a failed lookup leaves (NoClassDefFoundError, NoSuchMethodError).
void clearLookUpFailure(JNIEnv* env, const HostMethod& method, const char* what) {
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
    }
    logDebug(kTag, "%s not found: %s.%s%s", what, method.className.c_str(),
             method.methodName.c_str(), method.signature.c_str());
}

// The throwable must no longer be pending, because GetObjectClass and the calls after it are not
// allowed while an exception is. toString is Java code and can throw too, in which case a fixed
// text stands in.
std::string describeThrowable(JNIEnv* env, jthrowable throwable) {
    const LocalRef type(env, env->GetObjectClass(throwable));
    const jmethodID toString =
        type.get() != nullptr
            ? env->GetMethodID(static_cast<jclass>(type.get()), "toString", "()Ljava/lang/String;")
            : nullptr;
    if (toString == nullptr) {
        env->ExceptionClear();
        return "(no description)";
    }
    const LocalRef text(env, env->CallObjectMethod(throwable, toString));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return "(no description)";
    }
    return JniHostBridge::stringFromJava(env, static_cast<jstring>(text.get()));
}

}  // namespace

void JniHostBridge::setJavaVM(JavaVM* vm) {
    if (vm == vmSlot()) {
        return;
    }
    // Must come before the slot changes: the global references belong to the old VM, and
    // forgetMethods reaches its environment through vmSlot().
    instance().forgetMethods();
    vmSlot() = vm;
}

JavaVM* JniHostBridge::javaVM() {
    return vmSlot();
}

JNIEnv* JniHostBridge::envForCurrentThread() {
    JavaVM* vm = vmSlot();
    if (vm == nullptr) {
        logWarning(kTag, "no Java VM: the library was not loaded by one");
        return nullptr;
    }
    void* env = nullptr;
    const jint state = vm->GetEnv(&env, kJniVersion);
    if (state == JNI_OK) {
        return static_cast<JNIEnv*>(env);
    }
    // A native thread the VM does not know yet is attached on its first call here. As a daemon it
    // does not hold up the VM's shutdown.
    if (state == JNI_EDETACHED && vm->AttachCurrentThreadAsDaemon(&env, nullptr) == JNI_OK) {
        return static_cast<JNIEnv*>(env);
    }
    logWarning(kTag, "cannot get a JNI environment for this thread (state %d)",
               static_cast<int>(state));
    return nullptr;
}

JniHostBridge& JniHostBridge::instance() {
    static JniHostBridge bridge;
    return bridge;
}

bool JniHostBridge::clearPendingException(JNIEnv* env, std::string_view context) {
    if (env == nullptr || !env->ExceptionCheck()) {
        return false;
    }
    // The reference is taken before the clear, which would lose the exception, and the clear comes
    // before describeThrowable, whose JNI calls need none pending.
    const LocalRef throwable(env, env->ExceptionOccurred());
    env->ExceptionClear();
    const std::string text = throwable.get() != nullptr
                                 ? describeThrowable(env, static_cast<jthrowable>(throwable.get()))
                                 : "(unknown)";
    logWarning(kTag, "%.*s: Java exception %s", static_cast<int>(context.size()), context.data(),
               text.c_str());
    return true;
}

jstring JniHostBridge::newJavaString(JNIEnv* env, std::string_view text) {
    // NewString takes UTF-16 units, which avoids the modified UTF-8 that NewStringUTF expects. A
    // character outside the basic plane, four bytes in UTF-8, becomes two units.
    const std::u16string units = detail::utf16FromUtf8(text);
    if (units.size() > static_cast<size_t>(INT_MAX)) {
        logWarning(kTag, "a text of %zu bytes is too long for a Java string", text.size());
        return nullptr;
    }
    const jstring string = env->NewString(reinterpret_cast<const jchar*>(units.data()),
                                          static_cast<jsize>(units.size()));
    if (string == nullptr) {
        clearPendingException(env, "NewString");
    }
    return string;
}

std::string JniHostBridge::stringFromJava(JNIEnv* env, jstring string) {
    if (env == nullptr || string == nullptr) {
        return {};
    }
    const jsize length = env->GetStringLength(string);
    std::u16string units(static_cast<size_t>(length > 0 ? length : 0), u'\0');
    if (length > 0) {
        env->GetStringRegion(string, 0, length, reinterpret_cast<jchar*>(units.data()));
    }
    if (clearPendingException(env, "GetStringRegion")) {
        return {};
    }
    return detail::utf8FromUtf16(units);
}

void JniHostBridge::forgetMethods() {
    // The environment is asked for only when there is something to release, so a first setJavaVM
    // call logs no warning about a missing VM.
    JNIEnv* env = vmSlot() != nullptr && !found_.empty() ? envForCurrentThread() : nullptr;
    if (env != nullptr) {
        for (const Found& found : found_) {
            env->DeleteGlobalRef(found.javaClass);
        }
    }
    found_.clear();
}

// The token is the position in found_ plus one, which leaves 0 for failure: the third method found
// sits at index 2 and gets token 3. A method already known answers its old token without touching
// JNI. Failures are not remembered, so a later call tries again.
uint64_t JniHostBridge::lookUpStaticMethod(const HostMethod& method) {
    for (size_t i = 0; i < found_.size(); ++i) {
        const Found& known = found_[i];
        if (known.className == method.className && known.methodName == method.methodName &&
            known.signature == method.signature) {
            return i + 1;
        }
    }
    if (vmSlot() == nullptr) {
        return 0;
    }
    JNIEnv* env = envForCurrentThread();
    if (env == nullptr) {
        return 0;
    }
    const LocalRef type(env, env->FindClass(method.className.c_str()));
    if (type.get() == nullptr) {
        clearLookUpFailure(env, method, "class");
        return 0;
    }
    const jclass javaClass = static_cast<jclass>(type.get());
    const jmethodID id =
        env->GetStaticMethodID(javaClass, method.methodName.c_str(), method.signature.c_str());
    if (id == nullptr) {
        clearLookUpFailure(env, method, "static method");
        return 0;
    }
    // FindClass gives a local reference, good only on this thread and for a limited time. The
    // global one keeps the class loaded, and with it the method ID valid.
    const jclass global = static_cast<jclass>(env->NewGlobalRef(javaClass));
    if (global == nullptr) {
        clearPendingException(env, "NewGlobalRef");
        return 0;
    }
    found_.push_back({method.className, method.methodName, method.signature, global, id});
    return found_.size();
}

bool JniHostBridge::invokeStaticMethod(const HostMethod& method,
                                       const std::vector<std::string>& args) {
    // The token alone is not enough: after forgetMethods the same number can belong to another
    // method, so the names and signature have to agree as well. The range test comes first because
    // the lines after it index found_.
    if (method.token == 0 || method.token > found_.size() ||
        found_[method.token - 1].methodName != method.methodName ||
        found_[method.token - 1].className != method.className ||
        found_[method.token - 1].signature != method.signature) {
        logWarning(kTag, "refusing %s.%s: it was not found by this bridge",
                   method.className.c_str(), method.methodName.c_str());
        return false;
    }
    JNIEnv* env = envForCurrentThread();
    if (env == nullptr) {
        return false;
    }
    const Found& found = found_[method.token - 1];
    const std::string context = method.className + "." + method.methodName + method.signature;

    // One slot at least, so the argument array is never null.
    std::vector<jvalue> values(args.empty() ? 1 : args.size());
    std::vector<jstring> strings;
    strings.reserve(args.size());
    // Making strings stops at the first one that fails; those already made are still released
    // below, and the method is not called.
    bool made = true;
    for (size_t i = 0; i < args.size() && made; ++i) {
        const jstring string = newJavaString(env, args[i]);
        made = string != nullptr;
        if (made) {
            strings.push_back(string);
            values[i].l = string;
        }
    }

    bool called = false;
    if (made) {
        if (method.returnsObject) {
            const LocalRef result(
                env, env->CallStaticObjectMethodA(found.javaClass, found.methodId, values.data()));
            // A null object counts as a failed call, even without an exception.
            called = result.get() != nullptr;
        } else {
            env->CallStaticVoidMethodA(found.javaClass, found.methodId, values.data());
            called = true;
        }
        if (clearPendingException(env, context)) {
            called = false;
        }
    }
    // On an attached native thread no return to Java frees local references, so without this they
    // would pile up with each call.
    for (const jstring string : strings) {
        env->DeleteLocalRef(string);
    }
    return called;
}

std::string JniHostBridge::deviceLanguageCode() {
    if (vmSlot() == nullptr) {
        return {};
    }
    JNIEnv* env = envForCurrentThread();
    if (env == nullptr) {
        return {};
    }
    const LocalRef locale(env, env->FindClass("java/util/Locale"));
    if (locale.get() == nullptr) {
        clearPendingException(env, "java.util.Locale");
        return {};
    }
    const jclass localeClass = static_cast<jclass>(locale.get());
    const jmethodID getDefault =
        env->GetStaticMethodID(localeClass, "getDefault", "()Ljava/util/Locale;");
    // Skipped when getDefault was not found, since its exception is still pending and GetMethodID
    // may not run then.
    const jmethodID getLanguage =
        getDefault != nullptr ? env->GetMethodID(localeClass, "getLanguage", "()Ljava/lang/String;")
                              : nullptr;
    if (getLanguage == nullptr) {
        clearPendingException(env, "java.util.Locale methods");
        return {};
    }
    const LocalRef current(env, env->CallStaticObjectMethod(localeClass, getDefault));
    if (clearPendingException(env, "Locale.getDefault") || current.get() == nullptr) {
        return {};
    }
    const LocalRef code(env, env->CallObjectMethod(current.get(), getLanguage));
    if (clearPendingException(env, "Locale.getLanguage")) {
        return {};
    }
    return stringFromJava(env, static_cast<jstring>(code.get()));
}

}  // namespace petal
