# tests/skip_reasons.py over the JUnit file of a real ctest run (in WORK, with PYTHON): a GoogleTest
# skip gives its message, a test that exits with its SKIP_RETURN_CODE its last line; a test that
# passed, and one that could not start (which ctest counts as failed), are not listed.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/support/ScriptSupport.cmake")
require_variables(WORK PYTHON)
file(REMOVE_RECURSE "${WORK}")
file(WRITE "${WORK}/project/CMakeLists.txt" [=[
cmake_minimum_required(VERSION 3.25)
project(skips NONE)
enable_testing()
add_test(NAME Suite.Skipped COMMAND "${CMAKE_COMMAND}" -E echo "[ RUN      ] Suite.Skipped
a/T.cpp:12: Skipped
needs a thing
that is missing

[  SKIPPED ] Suite.Skipped (0 ms)")
set_tests_properties(Suite.Skipped PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
add_test(NAME Script.Skipped COMMAND sh -c "echo checking; echo no compiler here; exit 77")
set_tests_properties(Script.Skipped PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME Suite.Passed COMMAND "${CMAKE_COMMAND}" -E echo "Skipped: not really")
add_test(NAME Suite.CannotStart COMMAND no-such-program-anywhere)
]=])
run("${CMAKE_COMMAND}" -S "${WORK}/project" -B "${WORK}/build")
execute_process(COMMAND ctest --output-junit "${WORK}/junit.xml" WORKING_DIRECTORY "${WORK}/build" OUTPUT_QUIET ERROR_QUIET)
run("${PYTHON}" "${CMAKE_CURRENT_LIST_DIR}/skip_reasons.py" "${WORK}/junit.xml")
set(expected "Why the skipped tests did not run:\n\tScript.Skipped: no compiler here\n\tSuite.Skipped: needs a thing that is missing\n")
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "skip_reasons.py says\n${out}\nnot\n${expected}")
endif()
file(REMOVE_RECURSE "${WORK}")
