# Build settings shared by every target of the project.

find_program(VQ_CCACHE ccache)
if(VQ_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${VQ_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${VQ_CCACHE})
endif()

if(VQ_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Warnings are errors for our own code; third-party headers come in as system headers.
function(vq_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
    $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>)
endfunction()

# vq_library(<name> [STATIC|INTERFACE] SOURCES ... [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
# Headers are included relative to the folder that holds the subsystem folders
# (for the renderer: #include "base/asio/worker_thread.hpp").
function(vq_library name)
  cmake_parse_arguments(ARG "INTERFACE" "INCLUDE_ROOT" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT ARG_INCLUDE_ROOT)
    set(ARG_INCLUDE_ROOT ${PROJECT_SOURCE_DIR}/renderer)
  endif()
  if(ARG_INTERFACE)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${ARG_INCLUDE_ROOT})
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${ARG_INCLUDE_ROOT})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  vq_warnings(${name})
endfunction()

# vq_test(<name> SOURCES ... LIBS ... [BOARD] [ENVIRONMENT VAR=value] [LAUNCHER command...]
#         [RESOURCE_LOCK name])
# A GoogleTest executable registered with CTest, one CTest test per test case;
# each test runs with the ENVIRONMENT variable set, and through the LAUNCHER
# command when one is given (also for listing the test cases). Tests that share
# a RESOURCE_LOCK name never run at the same time, across executables too.
# BOARD tests run with the board stand-in: a temporary board root, the recording
# system-call seam and the fake board programs first on PATH.
function(vq_test name)
  if(NOT VQ_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "BOARD" "RESOURCE_LOCK" "SOURCES;LIBS;ENVIRONMENT;LAUNCHER" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_BOARD)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} vq_board_test_main)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} vq_test_support GTest::gtest_main)
  endif()
  target_link_libraries(${name} PRIVATE GTest::gmock)
  vq_warnings(${name})
  if(ARG_LAUNCHER)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${ARG_LAUNCHER}")
  endif()
  set(properties TIMEOUT 120)
  if(ARG_ENVIRONMENT)
    list(APPEND properties ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
  if(ARG_RESOURCE_LOCK)
    list(APPEND properties RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ${properties})
endfunction()

# vq_benchmark(<name> SOURCES ... LIBS ...)
function(vq_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  vq_warnings(${name})
endfunction()
