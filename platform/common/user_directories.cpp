/*
 * Works out the player's folders, language and asset pack from environment variables, the password
 * database and the file system. The two folder functions both start from homeDirectory and ignore
 * relative paths in variables. The language search hands each locale variable to languageOfLocale
 * until one gives a code. Failures show up as empty strings or fallbacks, not as exceptions from
 * the file system calls, which are given an error code to fill.
 */
#include "common/user_directories.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#ifndef NAILART_DEFAULT_ASSET_DIR
#define NAILART_DEFAULT_ASSET_DIR ""
#endif

namespace runner {
namespace {

constexpr const char* kGameFolder = "nailart";

std::string homeDirectory(const EnvironmentLookup& env) {
    const char* home = env("HOME");
    if (home != nullptr && home[0] == '/') {
        return home;
    }
    // The password entry lives in storage that the C library may reuse, so the path is returned as
    // a string copy.
    const passwd* entry = getpwuid(getuid());
    if (entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/') {
        return entry->pw_dir;
    }
    return {};
}

std::string absoluteVariable(const EnvironmentLookup& env, const char* name) {
    const char* value = env(name);
    return (value != nullptr && value[0] == '/') ? std::string(value) : std::string();
}

// The value of XDG_PICTURES_DIR in a user-dirs.dirs text: a quoted "$HOME/..." or absolute path.
std::string picturesEntry(std::istream& in, const std::string& home) {
    std::string line;
    std::string found;
    // Reads to the end and does not stop at the first match, so the last usable entry wins, as it
    // would in a shell reading the same assignments. An unusable line leaves an earlier result in
    // place.
    while (std::getline(in, line)) {
        std::string_view text(line);
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
            text.remove_prefix(1);
        }
        constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
        if (!text.starts_with(kKey)) {
            continue;
        }
        text.remove_prefix(kKey.size());
        // At least two characters are needed for an opening and a closing quote.
        if (text.size() < 2 || text.front() != '"') {
            continue;
        }
        const size_t close = text.find('"', 1);
        if (close == std::string_view::npos) {
            continue;
        }
        const std::string_view value = text.substr(1, close - 1);
        if (value.starts_with("$HOME")) {
            // Skips the five characters of "$HOME". With home /home/u, "$HOME/Bilder" gives
            // /home/u/Bilder and "$HOME" alone gives /home/u, but "$HOMEWORK/x" is passed over
            // because it names another variable.
            const std::string_view rest = value.substr(5);
            if (!rest.empty() && rest.front() != '/') {
                continue;
            }
            found = home + std::string(rest);
        } else if (value.starts_with("/")) {
            found = std::string(value);
        }
    }
    return found;
}

bool isDirectory(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

}  // namespace

EnvironmentLookup processEnvironment() {
    return [](const char* name) -> const char* { return std::getenv(name); };
}

std::string userDataDirectory(const EnvironmentLookup& env) {
    std::string base = absoluteVariable(env, "XDG_DATA_HOME");
    if (base.empty()) {
        const std::string home = homeDirectory(env);
        if (home.empty()) {
            return {};
        }
        base = home + "/.local/share";
    }
    return base + "/" + kGameFolder;
}

std::string userPicturesDirectory(const EnvironmentLookup& env) {
    const std::string home = homeDirectory(env);
    // A home is required even when XDG_CONFIG_HOME is set, because "$HOME" entries and the final
    // fallback are built on it.
    if (home.empty()) {
        return {};
    }
    std::string config = absoluteVariable(env, "XDG_CONFIG_HOME");
    if (config.empty()) {
        config = home + "/.config";
    }
    std::ifstream dirs(config + "/user-dirs.dirs");
    if (dirs) {
        std::string pictures = picturesEntry(dirs, home);
        if (!pictures.empty()) {
            return pictures;
        }
    }
    return home + "/Pictures";
}

std::string languageOfLocale(std::string_view locale) {
    std::string code;
    size_t i = 0;
    // For "pt_BR.UTF-8" this stops at index 2 with the code "pt" and leaves "_BR.UTF-8" to be
    // checked. The casts matter because isalpha and tolower are undefined for negative char
    // values.
    for (; i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])); ++i) {
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(locale[i])));
    }
    const std::string_view rest = locale.substr(i);
    if (!rest.empty() && rest.find_first_of("_-.@") != 0) {
        return {};  // the language runs into something that is no separator: "f1", "fr FR"
    }
    for (const char c : rest) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.' &&
            c != '@') {
            return {};
        }
    }
    // This must come before the length test, which would reject one letter or five. "C.UTF-8"
    // arrives here as "c".
    if (code == "c" || code == "posix") {
        return "en";
    }
    return (code.size() == 2 || code.size() == 3) ? code : std::string();
}

std::string languageFromEnvironment(const EnvironmentLookup& env) {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = env(name);
        if (value == nullptr || value[0] == '\0') {
            continue;
        }
        // LANGUAGE is a colon-separated list of preferences; the first one counts.
        std::string_view first(value);
        // Without a colon, find gives npos and the whole value is kept; "de:fr" becomes "de".
        first = first.substr(0, first.find(':'));
        std::string code = languageOfLocale(first);
        // A value that names no language does not end the search; the next variable is tried.
        if (!code.empty()) {
            return code;
        }
    }
    return "en";
}

std::string absolutePath(const std::string& path) {
    if (path.empty()) {
        return path;
    }
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // The clean-up works on the text alone: /a/b/../c becomes /a/c even if b is a symbolic link,
    // and the path need not exist.
    return error ? path : absolute.lexically_normal().string();
}

std::string executableDirectory() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.parent_path().string();
}

const char* builtInAssetDirectory() {
    return NAILART_DEFAULT_ASSET_DIR;
}

std::string defaultAssetDirectory(const std::string& builtIn) {
    if (isDirectory(builtIn)) {
        return builtIn;
    }
    const std::string beside = executableDirectory();
    if (!beside.empty() && isDirectory(beside + "/assets")) {
        return beside + "/assets";
    }
    return {};
}

}  // namespace runner
