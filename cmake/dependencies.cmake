# Every dependency comes from the system (Debian packages installed by scripts/setup), or, in a
# build for Android (the NDK's android.toolchain.cmake sets ANDROID), from the NDK's system
# libraries and a prefix holding libpng, pugixml and Box2D (see cmake/android.md).
#
# NAILART_EGL_TARGET and NAILART_GLES2_TARGET name what the engine links for EGL and GLES2;
# NAILART_HAVE_PANGO says whether the desktop's Pango text (petal_pango) and the runners build.
find_package(Threads REQUIRED)
find_package(pugixml REQUIRED)
find_package(box2d 2.4 REQUIRED)
find_package(PNG REQUIRED)
find_package(ZLIB REQUIRED)

if(ANDROID)
  # The phone's own libraries, linked by name from the NDK's sysroot.
  set(NAILART_EGL_TARGET EGL)
  set(NAILART_GLES2_TARGET GLESv2)
  set(NAILART_HAVE_PANGO OFF)
  return()
endif()

find_package(PkgConfig REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark QUIET)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(GLES2 REQUIRED IMPORTED_TARGET glesv2)
set(NAILART_EGL_TARGET PkgConfig::EGL)
set(NAILART_GLES2_TARGET PkgConfig::GLES2)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(PANGO REQUIRED IMPORTED_TARGET pangocairo pangoft2 fontconfig)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
set(NAILART_HAVE_PANGO ON)
# A second PNG decoder, for checking the files ours writes and for the PNG benchmark.
pkg_check_modules(SPNG REQUIRED IMPORTED_TARGET spng)
