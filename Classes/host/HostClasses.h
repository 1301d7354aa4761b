// HostClasses.h - the Java classes of the host application the game calls, as JNI class paths.
//
// A host written for this game provides these classes with the static methods demoClass and
// GoogleAnalytics call (README, "Host application interface"). The same names are used by the
// real JNI bridge on a phone and by the simulated host of the runners and tests.
#pragma once

namespace HostClass {

/// The host's activity: language strings, more-games button, home pop-up, back key.
inline constexpr const char* kActivity = "org/nailstudio/host/StudioActivity";
/// Return type of the activity's instance-returning methods, as a JNI signature.
inline constexpr const char* kActivityReturnSignature = "()Lorg/nailstudio/host/StudioActivity;";
/// The host's JNI bridge: the share sheet, and the native callbacks into the game.
inline constexpr const char* kBridge = "org/nailstudio/host/NativeBridge";
/// The engine's activity: full-screen advertisements.
inline constexpr const char* kEngineActivity = "org/nailstudio/engine/EngineActivity";
/// The host's analytics class.
inline constexpr const char* kAnalytics = "org/nailstudio/host/Analytics";

/// Signature of a static method taking one String and returning nothing.
inline constexpr const char* kStringToVoid = "(Ljava/lang/String;)V";
/// Signature of a static method taking nothing and returning nothing.
inline constexpr const char* kNothingToVoid = "()V";

}  // namespace HostClass
