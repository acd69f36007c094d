# cmake -DSIZE=<size program> -DOUTPUT=<file> -P VqFirmwareSizes.cmake <image>...
# Writes the sizes of firmware images as the size program prints them in its
# Berkeley format (text, data, bss, their sum in decimal and hexadecimal, the
# image's file name): its heading once, then one line for each image.
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(index RANGE ${last})
  if(CMAKE_ARGV${index} STREQUAL "-P")
    math(EXPR first "${index} + 2")
  endif()
endforeach()

set(heading "")
set(lines "")
foreach(index RANGE ${first} ${last})
  set(image ${CMAKE_ARGV${index}})
  get_filename_component(folder ${image} DIRECTORY)
  get_filename_component(name ${image} NAME)
  execute_process(COMMAND ${SIZE} --format=berkeley ${name} WORKING_DIRECTORY ${folder}
    OUTPUT_VARIABLE printed RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR NOT printed MATCHES "^([^\n]*\n)([^\n]*\n)$")
    message(FATAL_ERROR "${SIZE} failed on ${image}")
  endif()
  set(heading "${CMAKE_MATCH_1}")
  string(APPEND lines "${CMAKE_MATCH_2}")
endforeach()
file(WRITE ${OUTPUT} "${heading}${lines}")
