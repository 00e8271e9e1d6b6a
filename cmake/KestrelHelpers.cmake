# Small helpers shared by every target of the tree.

# Compiler warnings for a Kestrel target (never for third-party code).
function(kestrel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wnon-virtual-dtor
                                           -Wconversion -Wsign-conversion)
  if(KESTREL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# kestrel_library(name SOURCES ... [DEPS ...]) -> static library kestrel_<name>, alias kestrel::<name>.
function(kestrel_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(kestrel_${name} STATIC ${ARG_SOURCES})
  add_library(kestrel::${name} ALIAS kestrel_${name})
  target_include_directories(kestrel_${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(kestrel_${name} PUBLIC ${ARG_DEPS})
  kestrel_warnings(kestrel_${name})
endfunction()

# Tests are most of what the tree compiles, so their headers come
# precompiled: GoogleTest, and Qt for the widget tests. The header is built
# once per build (for Qt, once per folder), by a small library of its own,
# and every test program with the same kind of headers reuses it (-Winvalid-pch with -Werror stops the
# build should a program's flags ever not fit it). With the standard library
# precompiled, GCC 12 inlines its headers differently and reports
# out-of-bounds copies and uninitialised std::function members inside them
# that cannot happen (known false alarms of these three warnings); the
# sanitizer builds check the real accesses.
# All test code is compiled with -fPIC, as Qt requires of its users, so that
# one header fits the programs that reach Qt through a library and those that
# do not.
function(kestrel_test_header_flags target)
  target_compile_options(${target} PRIVATE -fPIC -Wno-array-bounds -Wno-stringop-overflow
                                            -Wno-maybe-uninitialized)
endfunction()

set(kestrelTestQtModules Qt6::Widgets Qt6::Test Qt6::Network)

function(kestrel_fast_test_build target deps)
  set(withQt OFF)
  set(pch kestrel_test_pch)
  if(deps MATCHES "Qt6::")
    # Qt's test macros name the test's folder, so the Qt header is shared
    # within a folder.
    set(withQt ON)
    file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
    string(MAKE_C_IDENTIFIER "${folder}" folder)
    set(pch kestrel_test_pch_qt_${folder})
  endif()
  if(NOT TARGET ${pch})
    set(anchor "${CMAKE_BINARY_DIR}/${pch}.cpp")
    if(NOT EXISTS "${anchor}")
      file(WRITE "${anchor}" "// Only here to build the tests' precompiled header.\n")
    endif()
    add_library(${pch} STATIC "${anchor}")
    target_link_libraries(${pch} PRIVATE GTest::gtest)
    target_precompile_headers(${pch} PRIVATE <gtest/gtest.h> <functional> <memory> <string>
                                             <vector>)
    if(withQt)
      find_package(Qt6 REQUIRED COMPONENTS Widgets Test Network)
      target_link_libraries(${pch} PRIVATE ${kestrelTestQtModules})
      target_precompile_headers(${pch} PRIVATE <QApplication> <QImage> <QPainter> <QTest>
                                               <QTimer> <QWidget>)
    endif()
    kestrel_warnings(${pch})
    kestrel_test_header_flags(${pch})
  endif()
  if(withQt)
    # The header holds the modules' macros (QT_NETWORK_LIB, ...), so every
    # widget test sees the same modules.
    target_link_libraries(${target} PRIVATE ${kestrelTestQtModules})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${pch})
  kestrel_test_header_flags(${target})
endfunction()

# Adds target to the custom target `group` (made on first use), which builds
# them all, and sets `members` to every target added to the group so far.
function(kestrel_group_member group target members)
  if(NOT TARGET ${group})
    add_custom_target(${group})
  endif()
  add_dependencies(${group} ${target})
  set_property(GLOBAL APPEND PROPERTY KESTREL_GROUP_${group} ${target})
  get_property(all GLOBAL PROPERTY KESTREL_GROUP_${group})
  set(${members} ${all} PARENT_SCOPE)
endfunction()

# kestrel_add_test(name SOURCES ... [DEPS ...] [LABELS ...] [WHOLE] [TIMEOUT s])
#   -> one GoogleTest executable. Each of its tests becomes a CTest test of its
#   own, so `ctest -j` spreads a long program over the cores; with WHOLE the
#   program is one CTest test (for tests that share an expensive fixture, such
#   as an X server, across the program). The labels name the subsystem; the
#   label `threads` marks programs that start threads, which the thread
#   sanitizer run covers: they are built by the target `threaded_tests`, and
#   the regular expression in <build>/threaded_tests.regex selects their tests.
function(kestrel_add_test name)
  cmake_parse_arguments(ARG "WHOLE" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
  find_package(GTest REQUIRED)
  include(GoogleTest)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  kestrel_warnings(${name})
  kestrel_fast_test_build(${name} "${ARG_DEPS}")
  if("threads" IN_LIST ARG_LABELS)
    kestrel_group_member(threaded_tests ${name} threaded)
    list(JOIN threaded "|" alternatives)
    file(WRITE "${CMAKE_BINARY_DIR}/threaded_tests.regex" "^(${alternatives})(\\.|$)")
  endif()
  if(ARG_WHOLE)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT ${ARG_TIMEOUT})
  else()
    # Labels reach the discovered tests through their folder, which holds one
    # test program (gtest_discover_tests passes no list of labels on).
    set(folderLabels ${ARG_LABELS})
    list(REMOVE_ITEM folderLabels threads)
    set_property(DIRECTORY APPEND PROPERTY LABELS ${folderLabels})
    gtest_discover_tests(${name}
      TEST_PREFIX "${name}."
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  endif()
endfunction()

# Leaves a target out of the thread sanitizer's instrumentation. For code that
# runs on one thread only and moves many pixels (the practice renderer, the
# simulated desktop): instrumented, it makes an hour of simulated play take
# minutes, and no other thread ever touches its memory.
function(kestrel_no_thread_sanitizer target)
  if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=thread")
    target_compile_options(${target} PRIVATE -fno-sanitize=thread)
  endif()
endfunction()

# kestrel_add_fuzz_target(name SOURCES ... [DEPS ...]) -> a libFuzzer program
# of that name, whose seed corpus lives in tests/fuzz/corpus/<name>/. The fuzz
# preset compiles everything with the fuzzer's coverage and the sanitizers;
# the targets also get libFuzzer's main. Their names are listed, one a line,
# in <build>/fuzz_targets.txt for scripts/kestrel, and the target
# `fuzz_targets` builds them all.
function(kestrel_add_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  kestrel_warnings(${name})
  kestrel_group_member(fuzz_targets ${name} targets)
  list(JOIN targets "\n" lines)
  file(WRITE "${CMAKE_BINARY_DIR}/fuzz_targets.txt" "${lines}\n")
endfunction()
