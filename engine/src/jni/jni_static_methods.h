// The static methods of one Java host class that a platform service calls (the host's text
// drawing, its sound), each looked up in the VM the first time it is needed and remembered from
// then on, the class held by a global reference (or all at once, without a line, by
// findAllQuietly).
//
// A host may lack the class or any of the methods: the first lookup that finds nothing logs one
// Warning under the service's tag ("the host has no <class>.<method><signature>: <consequence>";
// a missing class is one line for all its methods), and later calls find nothing without another
// line or another lookup. Lookups leave no Java exception pending.
//
// One instance per service, used from the thread the game runs on; the class's global reference
// is kept for the life of the process.
#pragma once

#include <jni.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace petal::detail {

/// One static method: its name and JNI signature.
struct JniMethodSpec {
    const char* name;
    const char* signature;
};

/// The return type of a static method called through JniStaticMethods::call.
enum class JniReturn { Void, Boolean, Int, Float };

class JniStaticMethods {
  public:
    /// The methods `specs` (indexes are positions in it) of the class `className` (JNI path,
    /// "org/nailstudio/engine/EngineSound"). A missing one is logged under `tag` followed by
    /// `consequence` ("TTF labels stay empty").
    JniStaticMethods(std::string className, std::span<const JniMethodSpec> specs, std::string tag,
                     std::string consequence);
    JniStaticMethods(const JniStaticMethods&) = delete;
    JniStaticMethods& operator=(const JniStaticMethods&) = delete;

    /// The method at `index` of the specs, looked up the first time; null when the host lacks
    /// it or its class (logged once) or `index` is out of range.
    jmethodID find(JNIEnv* env, size_t index);
    /// Looks up every method now without a log line, for a service that needs them all and
    /// says once itself what it does without them: the indexes of those the host lacks (every
    /// index when it lacks the class). Later `find`s answer from this without a line either.
    std::vector<size_t> findAllQuietly(JNIEnv* env);
    /// Calls the method at `index`, which returns `returns`, on the calling thread's JNI
    /// environment with `text` as a Java string first (when given) and then `values`. The answer
    /// (`z`, `i` or `f` by `returns`; nothing for Void), or nullopt when there is no VM, the host
    /// lacks the method, or it threw (cleared, logged under "petal.jni"). Deletes the string.
    /// Arguments a call passes at the most (the string included); more are refused (logged).
    static constexpr size_t kMostArguments = 8;
    std::optional<jvalue> call(size_t index, JniReturn returns,
                               std::optional<std::string_view> text,
                               std::span<const jvalue> values = {});
    /// The class (a global reference) once a method of it was found; null before.
    jclass javaClass() const { return class_; }
    /// The class path, method name and signature of the method at `index`, for log lines.
    std::string describe(size_t index) const;

  private:
    enum class State { Unknown, Found, Missing };

    bool findClass(JNIEnv* env);
    void warn(const std::string& lack) const;

    std::string className_;
    std::vector<JniMethodSpec> specs_;
    std::string tag_;
    std::string consequence_;
    State classState_ = State::Unknown;
    jclass class_ = nullptr;  // global reference
    std::vector<State> states_;
    std::vector<jmethodID> ids_;
    bool quiet_ = false;  // set while findAllQuietly looks up
};

}  // namespace petal::detail
