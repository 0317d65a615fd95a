# The web build (emcmake cmake): the same targets as native, on the libraries
# scripts/web-deps built for WebAssembly into RUNMAT_WEB_PREFIX. Each library
# gets the target name the native build finds through pkg-config or CMake's
# own modules, so the area CMakeLists files need no web branch.
set(RUNMAT_WEB_PREFIX ${CMAKE_SOURCE_DIR}/build/web-deps/prefix CACHE PATH
  "Where scripts/web-deps installed the WebAssembly libraries")
if(NOT EXISTS ${RUNMAT_WEB_PREFIX}/lib/libSDL2.a)
  message(FATAL_ERROR "no WebAssembly libraries in ${RUNMAT_WEB_PREFIX}: run scripts/web-deps")
endif()

# Wasm exceptions: the default build ignores catch. Tail calls stay off:
# -mtail-call miscompiles at -O2 with this toolchain.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# libc++ 13 has only the experimental coroutine library (src/compat/coroutine).
add_compile_options(-Wno-deprecated-experimental-coroutine)
# The headers libc++ 13 and the browser's GL and OpenAL lack come first.
include_directories(BEFORE ${CMAKE_SOURCE_DIR}/src/compat)

set(_web_include ${RUNMAT_WEB_PREFIX}/include)
set(_web_lib ${RUNMAT_WEB_PREFIX}/lib)

function(runmat_web_library name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS;DEFINES;LINK_OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(ARG_INCLUDES)
    set_property(TARGET ${name} PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${ARG_INCLUDES})
  endif()
  if(ARG_LIBS)
    set_property(TARGET ${name} PROPERTY INTERFACE_LINK_LIBRARIES ${ARG_LIBS})
  endif()
  if(ARG_DEFINES)
    set_property(TARGET ${name} PROPERTY INTERFACE_COMPILE_DEFINITIONS ${ARG_DEFINES})
  endif()
  if(ARG_LINK_OPTIONS)
    set_property(TARGET ${name} PROPERTY INTERFACE_LINK_OPTIONS ${ARG_LINK_OPTIONS})
  endif()
endfunction()

runmat_web_library(Threads::Threads)
runmat_web_library(ZLIB::ZLIB INCLUDES ${_web_include} LIBS ${_web_lib}/libz.a)
runmat_web_library(fmt::fmt INCLUDES ${_web_include} DEFINES FMT_HEADER_ONLY=1)
runmat_web_library(nlohmann_json::nlohmann_json INCLUDES ${_web_include})
runmat_web_library(protobuf::libprotobuf INCLUDES ${_web_include}
  LIBS ${_web_lib}/libprotobuf-lite.a)
runmat_web_library(PkgConfig::BULLET INCLUDES ${_web_include}/bullet
  LIBS ${_web_lib}/libBulletDynamics.a ${_web_lib}/libBulletCollision.a ${_web_lib}/libLinearMath.a)
runmat_web_library(PkgConfig::STB INCLUDES ${_web_include}/stb)
# GL ES 3.0 through WebGL2; the header comes from src/compat/epoxy.
runmat_web_library(PkgConfig::EPOXY
  LINK_OPTIONS -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
runmat_web_library(PkgConfig::OPENAL LIBS openal)

# SDL2 must not be a system include: emscripten puts its own SDL 1 headers on
# the system path ahead of every -isystem, and <SDL.h> would find those.
add_library(runmat_web_sdl2 INTERFACE)
target_include_directories(runmat_web_sdl2 INTERFACE ${_web_include}/SDL2)
target_link_libraries(runmat_web_sdl2 INTERFACE ${_web_lib}/libSDL2.a)
add_library(PkgConfig::SDL2 ALIAS runmat_web_sdl2)
add_library(runmat_web_sdl2_ttf INTERFACE)
target_link_libraries(runmat_web_sdl2_ttf INTERFACE
  ${_web_lib}/libSDL2_ttf.a ${_web_lib}/libfreetype.a ${_web_lib}/libz.a runmat_web_sdl2)
add_library(PkgConfig::SDL2_TTF ALIAS runmat_web_sdl2_ttf)

set(GLM_INCLUDE_DIR ${_web_include})
add_library(runmat_glm INTERFACE)
target_include_directories(runmat_glm SYSTEM INTERFACE ${GLM_INCLUDE_DIR})
target_compile_definitions(runmat_glm INTERFACE GLM_ENABLE_EXPERIMENTAL)

if(RUNMAT_WEB_TESTS)
  find_program(RUNMAT_NODE node REQUIRED)
  runmat_web_library(GTest::gtest INCLUDES ${_web_include} LIBS ${_web_lib}/libgtest.a)
  runmat_web_library(GTest::gmock INCLUDES ${_web_include} LIBS ${_web_lib}/libgmock.a GTest::gtest)
  runmat_web_library(GTest::gtest_main LIBS ${_web_lib}/libgtest_main.a GTest::gtest)
endif()
