# Build settings shared by every target of the project.

find_program(VQ_CCACHE ccache)
if(VQ_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${VQ_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${VQ_CCACHE})
endif()

# mold links the many test programs several times faster than the default linker.
find_program(VQ_MOLD mold)
if(VQ_MOLD AND NOT CMAKE_CROSSCOMPILING)
  add_link_options(-fuse-ld=mold)
endif()

if(VQ_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Warnings are errors for our own code where CI builds (VQ_WERROR=ON); a user's
# build only reports them, so that a compiler's false positive cannot stop it.
# Third-party headers come in as system headers.
option(VQ_WERROR "Treat warnings in our own code as errors" OFF)
function(vq_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
    $<$<BOOL:${VQ_WERROR}>:-Werror>
    # With the sanitizers' checks inlined, GCC reports unset storage it only
    # imagines (inside optional and variant moves): still shown, fatal only
    # in builds without them (the Release check), where the code must show
    # the compiler that everything is set.
    $<$<AND:$<BOOL:${VQ_WERROR}>,$<BOOL:${VQ_SANITIZE}>,$<OR:$<COMPILE_LANG_AND_ID:CXX,GNU>,$<COMPILE_LANG_AND_ID:C,GNU>>>:-Wno-error=maybe-uninitialized>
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

# vq_test_program(<target>...)
# Marks executables of the tests, benchmarks and fuzz targets, and the
# programs of the board stand-in: they start with no board root, and resolving
# a board path before they set one of their own aborts them, naming the path
# (vqcore/board_root.hpp). The product's programs resolve board paths on the
# machine, as on the board.
function(vq_test_program)
  foreach(target ${ARGN})
    target_link_libraries(${target} PRIVATE vq_board_root_required)
  endforeach()
endfunction()

# vq_test_warnings(<target>): vq_warnings for a program of the tests or a
# benchmark.
# Optimised, GCC 12 reports overlaps and bounds that no run can reach inside
# libstdc++'s inlined string and vector copies: a literal put before a
# temporary std::string, a vector grown past its first few elements, lines
# the tests hold by the hundred. There they stay shown, not fatal; the
# sanitized tests and benchmark runs check every such copy as they run.
function(vq_test_warnings target)
  vq_warnings(${target})
  if(CMAKE_CXX_COMPILER_ID STREQUAL GNU AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13 AND VQ_WERROR AND NOT VQ_SANITIZE)
    target_compile_options(${target} PRIVATE
      $<$<COMPILE_LANGUAGE:CXX>:-Wno-error=restrict -Wno-error=array-bounds -Wno-error=stringop-overread>)
  endif()
endfunction()

# vq_test(<name> SOURCES ... LIBS ... [BOARD] [ENVIRONMENT VAR=value] [LAUNCHER command...]
#         [RESOURCE_LOCK name])
# A GoogleTest executable registered with CTest, one CTest test per test case;
# each test runs with the ENVIRONMENT variables set, and through the LAUNCHER
# command when one is given (both also for listing the test cases). Tests that share
# a RESOURCE_LOCK name never run at the same time, across executables too.
# BOARD tests run with the board stand-in: a temporary board root, the recording
# system-call seam and the fake board programs first on PATH.
function(vq_test name)
  if(NOT VQ_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "BOARD" "RESOURCE_LOCK" "SOURCES;LIBS;ENVIRONMENT;LAUNCHER" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_property(TARGET ${name} PROPERTY VQ_TEST ON)
  vq_test_program(${name})
  if(ARG_BOARD)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} vq_board_test_main)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} vq_test_support GTest::gtest_main)
  endif()
  target_link_libraries(${name} PRIVATE GTest::gmock)
  vq_test_warnings(${name})
  # The environment goes through env(1) in front of the launcher: the test
  # properties of discovered tests cannot carry a list of several variables.
  set(launcher ${ARG_LAUNCHER})
  if(ARG_ENVIRONMENT)
    set(launcher env ${ARG_ENVIRONMENT} ${launcher})
  endif()
  if(launcher)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${launcher}")
  endif()
  set(properties TIMEOUT 120)
  if(VQ_MACHINE_PATHS_FIXTURE)
    list(APPEND properties FIXTURES_REQUIRED ${VQ_MACHINE_PATHS_FIXTURE})
  endif()
  if(ARG_RESOURCE_LOCK)
    list(APPEND properties RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ${properties})
endfunction()

# vq_benchmark(<name> SOURCES ... LIBS ... [BOARD] [SMOKE_ENVIRONMENT VAR=value ...]
#              [SMOKE_LAUNCHER command ...])
# BOARD benchmarks run on the board stand-in (bench/board_stand_in.cpp) for
# their whole run. With the tests, each benchmark is also a CTest test
# <name>_smoke (label bench_smoke): one brief run (bench/smoke_run.hpp) that
# fails when the benchmark crashes, hangs past its time limit or reports an
# error; its figures are not judged. SMOKE_ENVIRONMENT is added to that run's
# environment, and SMOKE_LAUNCHER runs it (an X server for a benchmark that
# needs one).
# The target vq_benchmarks builds them all.
function(vq_benchmark name)
  cmake_parse_arguments(ARG "BOARD" "" "SOURCES;LIBS;SMOKE_ENVIRONMENT;SMOKE_LAUNCHER" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  # Every benchmark, for scripts/run.sh --benchmarks.
  if(NOT TARGET vq_benchmarks)
    add_custom_target(vq_benchmarks)
  endif()
  add_dependencies(vq_benchmarks ${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  if(ARG_BOARD)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench/board_stand_in.cpp)
    target_link_libraries(${name} PRIVATE vq_os_standin)
  endif()
  vq_test_program(${name})
  vq_test_warnings(${name})
  # Sanitized, they leave Qt Quick's kept textures to LeakSanitizer as the
  # renderer's tests do.
  if(VQ_SANITIZE)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/renderer/app/testing/qt_quick_leak_suppressions.cpp)
  endif()
  if(VQ_BUILD_TESTS)
    add_test(NAME ${name}_smoke COMMAND ${ARG_SMOKE_LAUNCHER} $<TARGET_FILE:${name}> --benchmark_min_time=0.001)
    # The reporter's line for a benchmark that called SkipWithError.
    set_tests_properties(${name}_smoke PROPERTIES LABELS bench_smoke TIMEOUT 90
      FAIL_REGULAR_EXPRESSION "ERROR OCCURRED")
    set_property(TEST ${name}_smoke PROPERTY ENVIRONMENT VQ_BENCH_SMOKE=1 ${ARG_SMOKE_ENVIRONMENT})
    if(VQ_MACHINE_PATHS_FIXTURE)
      set_property(TEST ${name}_smoke PROPERTY FIXTURES_REQUIRED ${VQ_MACHINE_PATHS_FIXTURE})
    endif()
  endif()
endfunction()

# A build that must build and test the firmware on its real instruction set
# (CI) sets VQ_FIRMWARE_CROSS_REQUIRED: a missing cross compiler or QEMU then
# fails the configure step instead of leaving the firmware out.
option(VQ_FIRMWARE_CROSS_REQUIRED "Fail the configure step when a firmware cross tool is missing" OFF)

# vq_find_firmware_tool(<variable> <program> <Debian package> <what is left out>)
# Finds a tool of the firmware's cross build into <variable>. When it is
# missing: an error naming the package with VQ_FIRMWARE_CROSS_REQUIRED, else a
# warning of what is left out.
function(vq_find_firmware_tool variable program package left_out)
  find_program(${variable} ${program})
  if(${variable})
    return()
  endif()
  if(VQ_FIRMWARE_CROSS_REQUIRED)
    message(FATAL_ERROR "${program} not found (VQ_FIRMWARE_CROSS_REQUIRED is ON): install the package ${package}")
  endif()
  message(WARNING "${program} not found: ${left_out} (install the package ${package})")
endfunction()

# vq_cross_firmware(<name> SOURCE_DIR <dir> [CMAKE_ARGS ...] [BYPRODUCTS ...] [IMAGES ...])
# Builds a firmware folder a second time, as a project of its own, with
# arm-none-eabi-gcc for its real processor (cmake/arm-none-eabi.cmake), during
# the main build; without arm-none-eabi-gcc it builds nothing (see
# vq_find_firmware_tool). The cross
# project prints the size of each image it links. IMAGES are the firmware
# images it makes, named inside its build folder <current build folder>/<name>;
# vq_install_firmware installs them.
function(vq_cross_firmware name)
  cmake_parse_arguments(ARG "" "SOURCE_DIR" "CMAKE_ARGS;BYPRODUCTS;IMAGES" ${ARGN})
  vq_find_firmware_tool(VQ_ARM_GCC arm-none-eabi-gcc gcc-arm-none-eabi "${name} is not built")
  if(NOT VQ_ARM_GCC)
    return()
  endif()
  include(ExternalProject)
  set(binary_dir ${CMAKE_CURRENT_BINARY_DIR}/${name})
  list(TRANSFORM ARG_IMAGES PREPEND ${binary_dir}/ OUTPUT_VARIABLE images)
  ExternalProject_Add(${name}
    SOURCE_DIR ${ARG_SOURCE_DIR}
    BINARY_DIR ${binary_dir}
    CMAKE_GENERATOR Ninja
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/arm-none-eabi.cmake
      -DCMAKE_BUILD_TYPE=MinSizeRel -DVQ_FIRMWARE_CROSS=ON -DVQ_WERROR=${VQ_WERROR} ${ARG_CMAKE_ARGS}
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${ARG_BYPRODUCTS} ${images})
  set_property(GLOBAL APPEND PROPERTY VQ_FIRMWARE_PROJECTS ${name})
  set_property(GLOBAL APPEND PROPERTY VQ_FIRMWARE_IMAGES ${images})
endfunction()

# vq_install_program(<target>...)
# Installs programs where their users look for them: bin/ of the prefix (an
# application bundle on macOS: the prefix itself). The install test checks
# that each is there.
function(vq_install_program)
  install(TARGETS ${ARGN} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} BUNDLE DESTINATION .)
  set_property(GLOBAL APPEND PROPERTY VQ_INSTALLED_PROGRAMS ${ARGN})
endfunction()

# vq_install_firmware()
# Called once, after every vq_cross_firmware: installs their images into
# share/<project>/firmware/ with sizes.txt, the images' sizes as
# arm-none-eabi-size prints them, which the build writes as
# <build folder>/firmware/sizes.txt. Nothing when no firmware was cross-built.
function(vq_install_firmware)
  get_property(projects GLOBAL PROPERTY VQ_FIRMWARE_PROJECTS)
  get_property(images GLOBAL PROPERTY VQ_FIRMWARE_IMAGES)
  if(NOT images)
    return()
  endif()
  find_program(VQ_ARM_SIZE arm-none-eabi-size REQUIRED)
  set(sizes ${CMAKE_BINARY_DIR}/firmware/sizes.txt)
  set(script ${PROJECT_SOURCE_DIR}/cmake/VqFirmwareSizes.cmake)
  add_custom_command(OUTPUT ${sizes}
    COMMAND ${CMAKE_COMMAND} -DSIZE=${VQ_ARM_SIZE} -DOUTPUT=${sizes} -P ${script} ${images}
    DEPENDS ${images} ${script}
    COMMENT "Writing the firmware images' sizes"
    VERBATIM)
  add_custom_target(vq_firmware_sizes ALL DEPENDS ${sizes})
  add_dependencies(vq_firmware_sizes ${projects})
  install(FILES ${images} ${sizes} DESTINATION ${CMAKE_INSTALL_DATADIR}/${CMAKE_PROJECT_NAME}/firmware)
endfunction()
