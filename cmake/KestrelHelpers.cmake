# Small helpers shared by every target of the tree.

# Compiler warnings for a Kestrel target (never for third-party code).
function(kestrel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wnon-virtual-dtor)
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

# kestrel_add_test(name SOURCES ... [DEPS ...] [LABELS ...]) -> one GoogleTest executable, one CTest test.
function(kestrel_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  find_package(GTest REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  kestrel_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT 600)
endfunction()
