// JNI descriptor checks for the host bridge.
#pragma once

#include <string_view>

namespace petal::detail {

/// What a supported method signature says.
struct SignatureShape {
    int parameterCount = 0;
    bool returnsObject = false;
};

/// True for "org/example/App": '/'-separated Java identifiers ('$' allowed for nested classes).
bool isJavaClassPath(std::string_view path);

/// True for a Java identifier ("showMore", "call_multilang").
bool isJavaIdentifier(std::string_view name);

/// Reads a signature of String parameters returning void or an object into `shape`. False for
/// malformed or unsupported signatures.
bool readSignature(std::string_view signature, SignatureShape& shape);

}  // namespace petal::detail
