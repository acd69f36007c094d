# Configures the probe project with only the given cross tools on the PATH
# (stand-ins that are never run) and checks the outcome:
#   cmake -DPROBE=<dir> -DWORK=<dir> -DGENERATOR=<generator> -DMAKE_PROGRAM=<path>
#         -P firmware_cross_tools_test.cmake
# A build that requires the cross build fails on a missing tool and names its
# package; a plain build warns and goes on.
cmake_minimum_required(VERSION 3.25)

set(cases
  # required tools on the PATH          result  expected output
  "ON|                                 |fail|install the package gcc-arm-none-eabi"
  "ON|arm-none-eabi-gcc                |fail|install the package qemu-system-arm"
  "ON|arm-none-eabi-gcc,qemu-system-arm|pass|Generating done"
  "OFF|                                |pass|arm-none-eabi-gcc not found: probe_cross is not built")

set(failures 0)
set(index 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 required)
  list(GET fields 1 tools)
  list(GET fields 2 expected_result)
  list(GET fields 3 expected_text)
  string(STRIP "${tools}" tools)
  string(REPLACE "," ";" tools "${tools}")
  string(STRIP "${expected_text}" expected_text)
  math(EXPR index "${index} + 1")

  set(bin ${WORK}/case${index}/bin)
  file(REMOVE_RECURSE ${WORK}/case${index})
  file(MAKE_DIRECTORY ${bin})
  foreach(tool IN LISTS tools)
    file(WRITE ${bin}/${tool} "#!/bin/sh\nexit 1\n")
    file(CHMOD ${bin}/${tool} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  endforeach()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env PATH=${bin}
      ${CMAKE_COMMAND} -S ${PROBE} -B ${WORK}/case${index}/build -G ${GENERATOR}
        -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM} -DCMAKE_FIND_USE_CMAKE_SYSTEM_PATH=OFF
        -DVQ_BUILD_TESTS=OFF -DVQ_FIRMWARE_CROSS_REQUIRED=${required}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(result pass)
  if(NOT code EQUAL 0)
    set(result fail)
  endif()
  string(REPLACE "\n" " " flat "${out}")
  string(REGEX REPLACE " +" " " flat "${flat}")
  if(NOT result STREQUAL expected_result)
    message(SEND_ERROR "case ${index} (required ${required}, tools '${tools}'): configure ${result}ed, expected ${expected_result}\n${out}")
    math(EXPR failures "${failures} + 1")
  elseif(expected_text AND NOT flat MATCHES "${expected_text}")
    message(SEND_ERROR "case ${index}: the output lacks '${expected_text}'\n${out}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} case(s) failed")
endif()
