# Checks that a shared library needs only what an Android app has: the phone's own system
# libraries, the C and C++ runtimes, and the three portable libraries the game ships with it.
# Usage: cmake -DLIBRARY=path/to/libnailart.so [-DALSO_ALLOWED=regex;...] -P needed_libraries.cmake
# (ALSO_ALLOWED: what a build of its own brings, e.g. the sanitizer runtimes of a sanitized build.)
# Prints every NEEDED entry; fails naming each one outside the list.

if(NOT LIBRARY OR NOT EXISTS "${LIBRARY}")
  message(FATAL_ERROR "needed_libraries: no library '${LIBRARY}'")
endif()

set(allowed
  # the phone's system libraries (on Linux, the matching ones where they exist)
  "libEGL\\.so(\\.[0-9]+)*" "libGLESv2\\.so(\\.[0-9]+)*" "libz\\.so(\\.[0-9]+)*"
  "libc\\.so(\\.[0-9]+)*" "libm\\.so(\\.[0-9]+)*" "libdl\\.so(\\.[0-9]+)*"
  "liblog\\.so" "libandroid\\.so" "libOpenSLES\\.so" "libaaudio\\.so" "libjnigraphics\\.so"
  # the C and C++ runtimes (an NDK build uses libc++_shared or links it statically)
  "libstdc\\+\\+\\.so(\\.[0-9]+)*" "libgcc_s\\.so(\\.[0-9]+)*" "libc\\+\\+_shared\\.so"
  "ld-linux[-a-z0-9_]*\\.so(\\.[0-9]+)*"
  # portable libraries an NDK build compiles from source or takes as prefab packages
  "libpng16\\.so(\\.[0-9]+)*" "libpugixml\\.so(\\.[0-9]+)*" "libbox2d\\.so(\\.[0-9]+)*")

list(APPEND allowed ${ALSO_ALLOWED})

find_program(READELF readelf REQUIRED)
execute_process(COMMAND ${READELF} --dynamic --wide "${LIBRARY}"
  OUTPUT_VARIABLE dynamic RESULT_VARIABLE status ERROR_VARIABLE problem)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "needed_libraries: readelf failed on ${LIBRARY}: ${problem}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]*\\]" entries "${dynamic}")
if(NOT entries)
  message(FATAL_ERROR "needed_libraries: ${LIBRARY} has no NEEDED entries (not a shared library?)")
endif()

set(refused)
foreach(entry IN LISTS entries)
  string(REGEX REPLACE ".*\\[([^]]*)\\]" "\\1" name "${entry}")
  set(known FALSE)
  foreach(pattern IN LISTS allowed)
    if(name MATCHES "^${pattern}$")
      set(known TRUE)
      break()
    endif()
  endforeach()
  if(known)
    message(STATUS "needed: ${name}")
  else()
    message(STATUS "needed: ${name}  <- not on a phone")
    list(APPEND refused ${name})
  endif()
endforeach()
if(refused)
  list(JOIN refused ", " refused_text)
  message(FATAL_ERROR "needed_libraries: ${LIBRARY} needs what a phone lacks: ${refused_text}")
endif()
message(STATUS "needed_libraries: every library ${LIBRARY} needs is on a phone")
