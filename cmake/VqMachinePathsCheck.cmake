# A test run leaves the machine alone: no test writes to the machine's
# /var/lock or to the paths the renderer uses on a real board. The CTest
# fixture vq_machine_paths lists them (scripts/machine-paths.sh) right before
# the first test that requires the fixture and compares after the last one;
# every test requires it (vq_test sets FIXTURES_REQUIRED vq_machine_paths).
# Included once, with the tests.
set(VQ_MACHINE_PATHS_FIXTURE vq_machine_paths)

set(listing ${CMAKE_BINARY_DIR}/machine-paths-before-tests.txt)
set(script ${PROJECT_SOURCE_DIR}/scripts/machine-paths.sh)
add_test(NAME vq_machine_paths_recorded COMMAND ${script} record ${listing})
add_test(NAME vq_machine_paths_unchanged COMMAND ${script} compare ${listing})
set_tests_properties(vq_machine_paths_recorded PROPERTIES FIXTURES_SETUP ${VQ_MACHINE_PATHS_FIXTURE})
set_tests_properties(vq_machine_paths_unchanged PROPERTIES FIXTURES_CLEANUP ${VQ_MACHINE_PATHS_FIXTURE})

# Nor the home folder of whoever runs them: Qt's QML and shader caches and
# Mesa's go to the build folder, and so does the runtime folder, which Qt
# would otherwise make as /tmp/runtime-<user>. Read by CTest itself before the
# first test, so every test and every program it starts inherits it.
set(environment ${CMAKE_BINARY_DIR}/vq_test_environment.cmake)
set(runtime ${CMAKE_BINARY_DIR}/test-runtime)
file(WRITE ${environment} "set(ENV{XDG_CACHE_HOME} \"${CMAKE_BINARY_DIR}/test-cache\")
file(MAKE_DIRECTORY \"${runtime}\")
file(CHMOD \"${runtime}\" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(ENV{XDG_RUNTIME_DIR} \"${runtime}\")
")
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES ${environment})
