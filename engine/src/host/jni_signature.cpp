/*
 * Validates the strings that name a Java method, accepting ASCII identifiers. A class path is
 * split at its slashes and each part goes through the identifier check; readSignature in turn uses
 * the class path check for an object result.
 */
#include "host/jni_signature.h"

namespace petal::detail {
namespace {

bool isIdentifierStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
}

bool isIdentifierPart(char c) {
    return isIdentifierStart(c) || (c >= '0' && c <= '9');
}

}  // namespace

bool isJavaIdentifier(std::string_view name) {
    if (name.empty() || !isIdentifierStart(name.front())) {
        return false;
    }
    for (const char c : name) {
        if (!isIdentifierPart(c)) {
            return false;
        }
    }
    return true;
}

bool isJavaClassPath(std::string_view path) {
    if (path.empty()) {
        return false;
    }
    size_t start = 0;
    // The `<=` gives a trailing slash one more, empty part to fail on: for "a/" start becomes 2,
    // the size, and the empty substring is rejected.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        if (!isJavaIdentifier(path.substr(start, end - start))) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// Eats the signature from the front. `shape` is reset first but may be partly filled when the
// result is false.
bool readSignature(std::string_view signature, SignatureShape& shape) {
    constexpr std::string_view kString = "Ljava/lang/String;";
    shape = SignatureShape{};
    if (signature.empty() || signature.front() != '(') {
        return false;
    }
    signature.remove_prefix(1);
    while (!signature.empty() && signature.front() != ')') {
        if (signature.substr(0, kString.size()) != kString) {
            return false;
        }
        signature.remove_prefix(kString.size());
        ++shape.parameterCount;
    }
    if (signature.empty()) {
        return false;
    }
    signature.remove_prefix(1);  // ')'
    if (signature == "V") {
        return true;
    }
    // Primitive and array results such as "I" stop here; the shortest form let through is like
    // "La;".
    if (signature.size() < 3 || signature.front() != 'L' || signature.back() != ';') {
        return false;
    }
    shape.returnsObject = true;
    return isJavaClassPath(signature.substr(1, signature.size() - 2));
}

}  // namespace petal::detail
