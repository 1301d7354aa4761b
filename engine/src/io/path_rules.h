// Path checks shared by the file layer: which names stay inside a directory.
//
// Checks are lexical: a symbolic link placed inside a directory is trusted, since only the
// people who build the asset pack or own the writable directory can put one there.
#pragma once

#include <string>
#include <string_view>

namespace petal::detail {

/// True when `name` is a relative path with no ".." component, no NUL and no trailing '/'.
bool isSafeRelativeName(std::string_view name);

/// Lexically normalised form of absolute `path` ("/a/./b/../c" -> "/a/c"); empty if not absolute.
std::string normalAbsolutePath(std::string_view path);

/// True when normalised absolute `path` lies strictly below normalised absolute `directory`.
bool isBelowDirectory(std::string_view path, std::string_view directory);

}  // namespace petal::detail
