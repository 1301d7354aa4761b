// user_directories.h - where the runners find assets and keep a player's files on Linux.
//
// Data: $XDG_DATA_HOME/nailart, or ~/.local/share/nailart when XDG_DATA_HOME is unset or not an
// absolute path (the XDG base-directory rule). Pictures: the XDG_PICTURES_DIR entry of
// $XDG_CONFIG_HOME/user-dirs.dirs (~/.config by default), the same file xdg-user-dir reads,
// else ~/Pictures. Language: the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG that names a
// language, read by languageOfLocale (which --lang uses too). The environment is read through a
// lookup so tests can supply their own. Nothing here creates a directory.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace runner {

/// Reads an environment variable: its value, or null when unset.
using EnvironmentLookup = std::function<const char*(const char* name)>;

/// The process environment (getenv).
EnvironmentLookup processEnvironment();

/// The per-user data directory of the game (see the file comment). Empty without a home.
std::string userDataDirectory(const EnvironmentLookup& env);
/// The user's pictures directory (see the file comment). Empty without a home.
std::string userPicturesDirectory(const EnvironmentLookup& env);
/// The lower-case language code of a locale name: two or three letters, then optionally a
/// region, codeset or modifier after '_', '-', '.' or '@' ("pt_BR", "pt-BR", "zh_CN.UTF-8",
/// "sr_RS@latin" give "pt", "pt", "zh", "sr"); "C" and "POSIX" give "en". Empty when `locale`
/// names no language.
std::string languageOfLocale(std::string_view locale);
/// The device language code from the locale variables (see the file comment).
std::string languageFromEnvironment(const EnvironmentLookup& env);

/// `path` made absolute against the working directory and without "." or ".." steps; empty
/// stays empty, and a path that cannot be made absolute is returned as given.
std::string absolutePath(const std::string& path);

/// The directory holding the running program, from /proc/self/exe; empty when unknown.
std::string executableDirectory();
/// The build tree's asset pack, baked in at build time (may no longer exist).
const char* builtInAssetDirectory();
/// The asset pack to use without --assets: `builtIn` (the build tree's pack) when it is a
/// directory, else "assets" next to the program; empty when neither exists.
std::string defaultAssetDirectory(const std::string& builtIn);

}  // namespace runner
