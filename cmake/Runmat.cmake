# Project-wide helpers: warnings, sanitizers, and the test/bench target shapes.

# Sanitizer builds use their own configuration, unoptimised: the test run is
# bound by compiling (a full make test here: 64 CPU minutes at -O0 against 87
# at -O1), while the tests take seconds either way. -g1 keeps line numbers in
# reports without full debug info; assertions stay on.
# project() has already made these cache entries, empty, for a build type it
# does not know, so a plain cached set() would not take.
foreach(lang CXX C)
  if(NOT CMAKE_${lang}_FLAGS_SANITIZE)
    set(CMAKE_${lang}_FLAGS_SANITIZE "-O0 -g1" CACHE STRING "Flags of the Sanitize configuration" FORCE)
  endif()
endforeach()
set(CMAKE_EXE_LINKER_FLAGS_SANITIZE "" CACHE STRING "")
set(CMAKE_SHARED_LINKER_FLAGS_SANITIZE "" CACHE STRING "")

# Release at -O2: g++ 12's -O3 raises false stringop/uninitialised warnings
# in standard containers, which -Werror turns into a broken build.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Flags of the Release configuration" FORCE)
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Flags of the Release configuration" FORCE)

if(RUNMAT_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(RUNMAT_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT RUNMAT_SANITIZE STREQUAL "")
  message(FATAL_ERROR "RUNMAT_SANITIZE must be empty, address or thread, not '${RUNMAT_SANITIZE}'")
endif()

# Sanitizer builds link each test program from large instrumented archives:
# lld does that in two thirds of the CPU time of GNU ld.
find_program(RUNMAT_LLD ld.lld)
if(RUNMAT_SANITIZE AND RUNMAT_LLD)
  add_link_options(-fuse-ld=lld)
endif()
# Every test is a process of its own, and an ASan program's start-up is mostly
# the dynamic loader relocating its instrumented data (2 million relative
# relocations in the big test programs): position-dependent programs skip
# that, which halves each start.
if(RUNMAT_SANITIZE STREQUAL "address")
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
endif()

# Sanitizer builds compile every target in unity batches, one compiler run per
# 32 files: at -O0 with ASan and UBSan each file's time goes to parsing the
# same headers and emitting the same inline functions again, so a batch costs
# about what two of its files would alone (where a target has more files,
# sixteen per batch take a fifth less CPU than eight, and 32 a sixth less than
# sixteen). Files of one target must then keep
# their file-local names distinct (or be set SKIP_UNITY_BUILD_INCLUSION). The
# release and web builds still compile each file on its own, which checks that
# every file includes what it uses. GCC takes a .cpp file included into a batch
# for a header when it warns of types with internal linkage in members.
if(RUNMAT_SANITIZE)
  set(RUNMAT_UNITY_DEFAULT ON)
else()
  set(RUNMAT_UNITY_DEFAULT OFF)
endif()
option(RUNMAT_UNITY "Compile every target in unity batches" ${RUNMAT_UNITY_DEFAULT})
set(RUNMAT_UNITY_BATCH 32 CACHE STRING "Files per unity batch of the sanitizer builds")
if(RUNMAT_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${RUNMAT_UNITY_BATCH})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-subobject-linkage)
  endif()
endif()

# Our own code builds warning-free; third-party headers come in as SYSTEM.
function(runmat_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# runmat_library(name [UNITY] SOURCES ... LIBS ...): one library target per src/ area.
# UNITY compiles the sources in batches, one compiler run per batch, so the headers they
# share are parsed once per batch: the build is bound by parsing headers at -O0. A library
# built so keeps its file-local names distinct across its files.
function(runmat_library name)
  cmake_parse_arguments(ARG "UNITY" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  runmat_warnings(${name})
  if(ARG_UNITY)
    set(batch 8)
    if(RUNMAT_UNITY)
      set(batch ${RUNMAT_UNITY_BATCH})
    endif()
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
  endif()
endfunction()

# Mesa's driver leaks inside itself at context close: every test that may
# open a GL context runs with this in its environment.
set(RUNMAT_LSAN_ENV "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/mesa-leaks.supp")
# Mesa's software renderer shades on as many threads as the machine has cores;
# the tests' frames are small and many test programs run at once, so handing
# each frame's tiles to other threads costs more CPU than it saves: they shade
# on the drawing thread.
set(RUNMAT_GL_ENV "LP_NUM_THREADS=0")

# runmat_test(name SOURCES ... LIBS ... [LABELS ...] [ENVIRONMENT ...] [TEST_PREFIX p]):
# one GoogleTest binary; every test suite (sanitizer builds) or every TEST
# (elsewhere) becomes its own CTest entry, named p + its name (p for a binary
# that runs the same tests as another).
function(runmat_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT;TEST_PREFIX" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  runmat_warnings(${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  if(NOT ARG_LABELS)
    set(ARG_LABELS unlabelled)
  endif()
  # The environment goes through a launcher: gtest_discover_tests cannot
  # carry a list-valued ENVIRONMENT property intact.
  set(runner)
  if(EMSCRIPTEN)
    # Under node, on the real file system, with the environment it is given.
    # Compiled synchronously: this emcc would fetch() the file, which node 18 and later has.
    target_link_options(${name} PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0
      -sALLOW_MEMORY_GROWTH=1 "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/tests/support/node-env.js")
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/node-env.js)
    set(runner ${RUNMAT_NODE})
  endif()
  # A test's own LSAN_OPTIONS (later on the line) takes the place of this one.
  set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR
    ${CMAKE_COMMAND} -E env RUNMAT_ASSET_DIR=${RUNMAT_ASSET_DIR} ${RUNMAT_LSAN_ENV} ${RUNMAT_GL_ENV}
    ${ARG_ENVIRONMENT} ${runner})
  # Test discovery passes PROPERTIES on as one flat key/value list, so a
  # second label would be read as a property name: the labels travel as one,
  # joined by commas, which ctest -L and -LE still match by regular expression.
  string(JOIN "," labels ${ARG_LABELS})
  if(RUNMAT_SANITIZE)
    runmat_test_suites(${name} "${ARG_TEST_PREFIX}" "${labels}" ${ARG_TIMEOUT})
  else()
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      TEST_PREFIX "${ARG_TEST_PREFIX}"
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
      PROPERTIES LABELS "${labels}" TIMEOUT ${ARG_TIMEOUT})
  endif()
endfunction()

# The sanitizer builds run each test suite (all of one TEST_F fixture or one
# TEST first name) in one process: a sanitized program's start, its
# sanitizer's set-up and the leak check at its exit cost about as much as a
# typical test, and there are about three times as many tests as suites. A
# failing case is still named in the output ("[  FAILED  ] Suite.Case"), and
# the timeout stays per suite. Elsewhere (the web tests under node) every test
# keeps its own entry, which the web run's exclusions name one by one.
function(runmat_test_suites name prefix labels timeout)
  get_property(executor TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR)
  set(executor_args "")
  foreach(arg IN LISTS executor)
    string(APPEND executor_args " [==[${arg}]==]")
  endforeach()
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites")
  file(GENERATE OUTPUT "${base}_include.cmake" CONTENT
"if(EXISTS [==[$<TARGET_FILE:${name}>]==])
  set(TARGET [==[${name}]==])
  set(EXE [==[$<TARGET_FILE:${name}>]==])
  set(EXECUTOR${executor_args})
  set(WORKING_DIR [==[${CMAKE_BINARY_DIR}]==])
  set(PREFIX [==[${prefix}]==])
  set(LABELS [==[${labels}]==])
  set(TIMEOUT ${timeout})
  set(DISCOVERY_TIMEOUT 60)
  set(OUT [==[${base}_tests.cmake]==])
  set(SETTINGS \${CMAKE_CURRENT_LIST_FILE})
  include([==[${CMAKE_SOURCE_DIR}/cmake/RunmatTestSuites.cmake]==])
  include([==[${base}_tests.cmake]==])
else()
  add_test([==[${prefix}${name}_NOT_BUILT]==] [==[${name}_NOT_BUILT]==])
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()

# runmat_bench(name SOURCES ... LIBS ...): a Google Benchmark program.
function(runmat_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  runmat_warnings(${name})
endfunction()
