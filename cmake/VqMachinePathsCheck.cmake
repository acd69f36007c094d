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
