// petal/runner/jni_host_bridge.h - the host bridge over a real Java virtual machine.
//
// A library loaded by a Java VM gets the VM in its JNI_OnLoad and hands it to setJavaVM; from
// then on JniHostBridge::instance() can be made the shared HostBridge. Lookups find the class
// (FindClass with the class path) and its static method (GetStaticMethodID with the name and
// signature); found methods are remembered, the class held by a global reference, so a method
// is looked up in the VM once. Calls turn the arguments into Java strings, call the method, and
// delete every local reference they made (strings, an object result). A missing class or method
// is not an error: the lookup gives nothing and the Java exception it raised is cleared (Debug
// line). A Java exception thrown by a call is cleared and logged as a Warning under "petal.jni"
// with its text, and the call counts as failed: no exception crosses the bridge.
//
// The device language is java.util.Locale.getDefault().getLanguage().
//
// Each call uses the JNI environment of the calling thread; a thread the VM does not know is
// attached as a daemon thread. Class lookups by FindClass see the application's classes only on
// threads the VM started (the host's rendering thread), which is where the game calls from.
#pragma once

#include <jni.h>

#include <string>
#include <string_view>
#include <vector>

#include "petal/host_bridge.h"

namespace petal {

class JniHostBridge : public HostBridge {
  public:
    /// Records the VM this library was loaded into (from JNI_OnLoad); null forgets it. Changing
    /// the VM forgets the remembered methods.
    static void setJavaVM(JavaVM* vm);
    /// The recorded VM, or null.
    static JavaVM* javaVM();
    /// The JNI environment of the calling thread, attaching the thread when needed; null
    /// (logged) without a VM or when attaching fails.
    static JNIEnv* envForCurrentThread();

    /// The process's JNI bridge. Usable once a VM is recorded; before that it finds nothing.
    static JniHostBridge& instance();

    /// Clears a pending Java exception, logging its text as a Warning under "petal.jni" with
    /// `context`. True when one was pending.
    static bool clearPendingException(JNIEnv* env, std::string_view context);
    /// A new local Java string holding the UTF-8 `text` (invalid bytes become U+FFFD); null
    /// (logged, no exception left pending) on failure.
    static jstring newJavaString(JNIEnv* env, std::string_view text);
    /// The UTF-8 text of `string`; empty for null.
    static std::string stringFromJava(JNIEnv* env, jstring string);

    /// Deletes the global references of every remembered method; later lookups ask the VM again.
    void forgetMethods();
    /// Number of methods remembered.
    size_t rememberedMethodCount() const { return found_.size(); }

  protected:
    uint64_t lookUpStaticMethod(const HostMethod& method) override;
    bool invokeStaticMethod(const HostMethod& method,
                            const std::vector<std::string>& args) override;
    std::string deviceLanguageCode() override;

  private:
    JniHostBridge() = default;

    struct Found {
        std::string className;
        std::string methodName;
        std::string signature;
        jclass javaClass = nullptr;  // global reference
        jmethodID methodId = nullptr;
    };
    std::vector<Found> found_;  // token - 1 indexes this
};

}  // namespace petal
