# The device access library, the tools and the updater link subsystems 1 and
# 2 and the shared core under libs/vqcore only, never a target of the
# renderer. The on-board diagnostic tools (tools/diagnostics) run on the
# board and may use its support code (renderer/base, renderer/board). Tests
# and their fixtures are exempt. vq-tarn links no target under firmware/.
# Called once at the end of the top-level configure.
#
# Inside the renderer a floor includes nothing from the floors above it, in
# the order of the subsystems: base, board, the application core, protocol,
# models, device, clients, engines, settings and dawcontrol, viewmodels,
# display, qml. renderer/base includes only itself; renderer/board includes
# base and the records of renderer/models; models includes base and board;
# protocol, which carries the models' records, base, board and models. The
# application core (renderer/app/core: the mediators' interfaces, the Event
# thread, the constant tables) includes only base, board, models, protocol
# and itself; these floors' tests and fixtures keep the rule too. The play
# engines, the settings store and DAW control, and the view models include
# no floor above their own (their tests may run the whole application);
# device, clients and display are not held to the order. The targets of the
# floors held to it link no target of a floor above them. Outside
# renderer/app, the renderer includes and links of the application only its
# core; tests and their fixtures may run the whole application. The
# configure step checks the tree once, and the test vq_include_floors checks
# the includes on every test
# run (script mode: cmake -DVQ_RENDERER_DIR=<renderer folder> -P VqLinkRules.cmake).
# The tests vq_include_floors_refuse and vq_link_rules_* run the checks on
# small trees under cmake/tests with the rules broken on purpose.

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()

function(_vq_targets_below directory out)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    _vq_targets_below(${subdirectory} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Every project target that `target` links, directly or through others.
function(_vq_link_closure target out)
  set(pending ${target})
  set(seen)
  while(pending)
    list(POP_FRONT pending current)
    get_target_property(type ${current} TYPE)
    set(links)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link IN LISTS links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(link MATCHES "^\\$<" OR NOT TARGET ${link})
        continue()
      endif()
      get_target_property(aliased ${link} ALIASED_TARGET)
      if(aliased)
        set(link ${aliased})
      endif()
      get_target_property(imported ${link} IMPORTED)
      if(imported OR link IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${link})
      list(APPEND pending ${link})
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(vq_check_link_rules)
  set(renderer ${PROJECT_SOURCE_DIR}/renderer/)
  set(diagnostics ${PROJECT_SOURCE_DIR}/tools/diagnostics)
  set(violations)
  foreach(area libs tools updater)
    _vq_targets_below(${PROJECT_SOURCE_DIR}/${area} targets)
    foreach(target IN LISTS targets)
      get_target_property(is_test ${target} VQ_TEST)
      get_target_property(source_dir ${target} SOURCE_DIR)
      if(is_test OR source_dir MATCHES "/(tests|testing)$")
        continue()
      endif()
      _vq_link_closure(${target} closure)
      foreach(dependency IN LISTS closure)
        get_target_property(dependency_dir ${dependency} SOURCE_DIR)
        string(FIND "${dependency_dir}/" "${renderer}" position)
        if(NOT position EQUAL 0)
          continue()
        endif()
        if(source_dir MATCHES "^${diagnostics}" AND dependency_dir MATCHES "^${renderer}(base|board)(/|$)")
          continue()
        endif()
        list(APPEND violations "${target} -> ${dependency}")
      endforeach()
    endforeach()
  endforeach()
  if(violations)
    list(JOIN violations "\n  " text)
    message(FATAL_ERROR "targets under libs/ or tools/ link renderer targets:\n  ${text}")
  endif()

  # The floors below the application link only its core.
  set(violations)
  _vq_targets_below(${PROJECT_SOURCE_DIR}/renderer targets)
  foreach(target IN LISTS targets)
    get_target_property(is_test ${target} VQ_TEST)
    get_target_property(source_dir ${target} SOURCE_DIR)
    if(is_test OR source_dir MATCHES "^${renderer}app(/|$)" OR source_dir MATCHES "/(tests|testing)$")
      continue()
    endif()
    _vq_link_closure(${target} closure)
    foreach(dependency IN LISTS closure)
      get_target_property(dependency_dir ${dependency} SOURCE_DIR)
      if(dependency_dir MATCHES "^${renderer}app(/|$)" AND NOT dependency_dir MATCHES "^${renderer}app/core(/|$)")
        list(APPEND violations "${target} -> ${dependency}")
      endif()
    endforeach()
  endforeach()
  if(violations)
    list(JOIN violations "\n  " text)
    message(FATAL_ERROR "renderer targets below the application link more of it than its core:\n  ${text}")
  endif()

  # The floors held to the order link no target of a floor above them.
  _vq_floor_order()
  set(violations)
  foreach(target IN LISTS targets)
    get_target_property(is_test ${target} VQ_TEST)
    get_target_property(source_dir ${target} SOURCE_DIR)
    _vq_floor_of("${source_dir}" floor)
    if(is_test OR NOT floor IN_LIST floors OR source_dir MATCHES "/(tests|testing)$")
      continue()
    endif()
    _vq_link_closure(${target} closure)
    foreach(dependency IN LISTS closure)
      get_target_property(dependency_dir ${dependency} SOURCE_DIR)
      _vq_floor_of("${dependency_dir}" used)
      if(used AND NOT used IN_LIST allowed_${floor})
        list(APPEND violations "${target} -> ${dependency}")
      endif()
    endforeach()
  endforeach()
  if(violations)
    list(JOIN violations "\n  " text)
    message(FATAL_ERROR "renderer targets link a floor above their own:\n  ${text}")
  endif()

  # The board's renderer never carries the firmware's host builds: only the
  # stand-in runs the coprocessor firmware in place of the coprocessor.
  if(TARGET vq-tarn)
    _vq_link_closure(vq-tarn closure)
    foreach(dependency IN LISTS closure)
      get_target_property(dependency_dir ${dependency} SOURCE_DIR)
      string(FIND "${dependency_dir}/" "${PROJECT_SOURCE_DIR}/firmware/" position)
      if(position EQUAL 0)
        message(FATAL_ERROR "vq-tarn links the firmware target ${dependency}")
      endif()
    endforeach()
  endif()

  vq_check_include_floors(${renderer})
  if(VQ_BUILD_TESTS)
    set(script ${CMAKE_CURRENT_FUNCTION_LIST_FILE})
    add_test(NAME vq_include_floors COMMAND ${CMAKE_COMMAND} -DVQ_RENDERER_DIR=${renderer} -P ${script})
    # The check itself, on a small tree with one include up a floor from each
    # checked floor and one of the application from below it.
    add_test(NAME vq_include_floors_refuse COMMAND ${CMAKE_COMMAND}
      -DVQ_RENDERER_DIR=${PROJECT_SOURCE_DIR}/cmake/tests/include_floors/renderer -P ${script})
    set_tests_properties(vq_include_floors_refuse PROPERTIES
      PASS_REGULAR_EXPRESSION "base/up.hpp includes board/.*board/up.cpp includes app/io/.*models/up.hpp includes protocol/.*protocol/up.hpp includes device/.*app/core/up.hpp includes app/io/.*app/core/up.hpp includes display/.*engines/up.hpp includes settings/.*settings/up.hpp includes viewmodels/.*dawcontrol/up.hpp includes display/.*viewmodels/up.hpp includes display/.*display/up.hpp includes app/application/"
      FAIL_REGULAR_EXPRESSION "ok.hpp")
    # The link rules, on a small project: as it is, it configures; each
    # planted link fails its configure, naming the link.
    set(link_rules_refusals
      "tools=targets under libs/ or tools/ link renderer targets:.*fixture_tool -> fixture_base"
      "application=renderer targets below the application link more of it than its core:.*fixture_device -> fixture_application"
      "floor=renderer targets link a floor above their own:.*fixture_engines -> fixture_viewmodels"
      "firmware=vq-tarn links the firmware target fixture_firmware")
    set(link_rules_tests)
    foreach(planted none ${link_rules_refusals})
      string(REGEX REPLACE "=.*$" "" name "${planted}")
      add_test(NAME vq_link_rules_${name} COMMAND ${CMAKE_COMMAND} -S ${PROJECT_SOURCE_DIR}/cmake/tests/link_rules
        -B ${CMAKE_BINARY_DIR}/cmake/link_rules/${name} -G ${CMAKE_GENERATOR} -DVQ_PLANTED=${name})
      list(APPEND link_rules_tests vq_link_rules_${name})
      if(planted MATCHES "=(.*)$")
        set_tests_properties(vq_link_rules_${name} PROPERTIES PASS_REGULAR_EXPRESSION "${CMAKE_MATCH_1}")
      endif()
    endforeach()
    set_tests_properties(vq_link_rules_none PROPERTIES FAIL_REGULAR_EXPRESSION "CMake Error")
    if(VQ_MACHINE_PATHS_FIXTURE)
      set_tests_properties(vq_include_floors vq_include_floors_refuse ${link_rules_tests} PROPERTIES
        FIXTURES_REQUIRED ${VQ_MACHINE_PATHS_FIXTURE})
    endif()
  endif()
endfunction()

# The renderer floor of a target's source folder (app/core for the
# application core, app for the rest of it), empty outside the renderer.
function(_vq_floor_of source_dir out)
  set(floor)
  if(source_dir MATCHES "^${PROJECT_SOURCE_DIR}/renderer/(app/core|app|[a-z_]+)(/|$)")
    set(floor ${CMAKE_MATCH_1})
  endif()
  set(${out} ${floor} PARENT_SCOPE)
endfunction()

# The floors held to the order (`floors`) and, for each, the floors it may
# use (`allowed_<floor>`), in the caller's scope.
macro(_vq_floor_order)
  set(floors base board models protocol app/core engines settings dawcontrol viewmodels)
  set(allowed_base base)
  set(allowed_board base board models)
  set(allowed_models base board models)
  set(allowed_protocol base board models protocol)
  set(allowed_app/core base board models protocol app/core)
  set(below_engines base board app/core protocol models device clients)
  set(allowed_engines ${below_engines} engines)
  set(allowed_settings ${below_engines} engines settings dawcontrol)
  set(allowed_dawcontrol ${allowed_settings})
  set(allowed_viewmodels ${allowed_settings} viewmodels)
endmacro()

# The renderer floor that an include line names: its top-level folder, and
# for renderer/app the folder below it (app/core, app/io, ...).
function(_vq_included_floor line out)
  string(REGEX REPLACE "^[^\"<]*[\"<]([a-z_]+)/.*$" "\\1" included "${line}")
  if(included STREQUAL "app")
    string(REGEX REPLACE "^[^\"<]*[\"<](app/[a-z_]+)/.*$" "\\1" included "${line}")
  endif()
  set(${out} ${included} PARENT_SCOPE)
endfunction()

# Fails naming each `#include "<floor>/..."` in `renderer_dir` that goes up a floor.
function(vq_check_include_floors renderer_dir)
  _vq_floor_order()
  # Floors whose tests and fixtures keep the rule too.
  set(floors_with_tests base board models app/core)
  set(include_pattern "^[ \t]*#[ \t]*include[ \t]*[\"<][a-z_]+/")
  # Every top-level folder of the renderer is a floor; other include roots
  # (vqcore/, kestrel2/, libraries) are not the renderer's.
  file(GLOB renderer_floors LIST_DIRECTORIES true RELATIVE ${renderer_dir} ${renderer_dir}/*)
  set(violations)
  foreach(floor IN LISTS floors)
    file(GLOB_RECURSE sources ${renderer_dir}/${floor}/*.hpp ${renderer_dir}/${floor}/*.cpp ${renderer_dir}/${floor}/*.h)
    foreach(source IN LISTS sources)
      file(RELATIVE_PATH shown ${renderer_dir} ${source})
      if(NOT floor IN_LIST floors_with_tests AND shown MATCHES "(^|/)(tests|testing)/")
        continue()
      endif()
      file(STRINGS ${source} includes REGEX "${include_pattern}")
      foreach(line IN LISTS includes)
        _vq_included_floor("${line}" included)
        string(REGEX REPLACE "/.*$" "" top "${included}")
        if(top IN_LIST renderer_floors AND NOT included IN_LIST allowed_${floor})
          list(APPEND violations "${shown} includes ${included}/")
        endif()
      endforeach()
    endforeach()
  endforeach()
  # Outside renderer/app, only the application core; tests and their
  # fixtures may include the whole application.
  file(GLOB_RECURSE sources ${renderer_dir}/*.hpp ${renderer_dir}/*.cpp ${renderer_dir}/*.h)
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH shown ${renderer_dir} ${source})
    if(shown MATCHES "^app/" OR shown MATCHES "(^|/)(tests|testing)/")
      continue()
    endif()
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]app/")
    foreach(line IN LISTS includes)
      _vq_included_floor("${line}" included)
      if(NOT included STREQUAL "app/core")
        list(APPEND violations "${shown} includes ${included}/")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES violations)
  if(violations)
    list(JOIN violations "\n  " text)
    message(FATAL_ERROR "a lower floor of the renderer includes a higher one:\n  ${text}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND VQ_RENDERER_DIR)
  vq_check_include_floors(${VQ_RENDERER_DIR})
endif()
