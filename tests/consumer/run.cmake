# Installs the wrapgen build BUILD_DIR (its configuration CONFIG) into a scratch prefix under WORK (or
# takes the installed wrapgen in PREFIX), then configures and builds
# the consumer project against it with Ninja, the compiler CXX (or the toolchain file TOOLCHAIN, with
# the emulator EMULATOR) and the flags CXX_FLAGS: the first
# build generates and consumes every file, a second one does nothing, an edit of the model
# regenerates and consumes only the file that changed, and a generated file that went missing is
# made again. The host program's output, through the library, is the tool's with LF line ends. With
# LIBRARY_CHECKS the host program library_checks runs too (its GoogleTest found in TEST_DEPS, as well).
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/../support/ScriptSupport.cmake")
require_variables(WORK CXX)
set(here "${CMAKE_CURRENT_LIST_DIR}")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

set(wrappers PartWrapper.h PartWrapper.cpp BinWrapper.h BinWrapper.cpp)

# Builds the consumer project. The tool is to run when `generates` is true; the stand-in compile
# step is to run for the files named after it, and for no other.
function(build when generates)
  run("${CMAKE_COMMAND}" --build "${WORK}/build")
  string(FIND "${out}" "wrapgen: generating" at)
  if(generates AND at EQUAL -1)
    message(FATAL_ERROR "${when}: the files were not generated:\n${out}")
  elseif(NOT generates AND NOT at EQUAL -1)
    message(FATAL_ERROR "${when}: the files were generated again:\n${out}")
  endif()
  foreach(file IN LISTS wrappers)
    string(FIND "${out}" "consuming ${file}" at)
    if(file IN_LIST ARGN AND at EQUAL -1)
      message(FATAL_ERROR "${when}: ${file} was not consumed:\n${out}")
    elseif(NOT file IN_LIST ARGN AND NOT at EQUAL -1)
      message(FATAL_ERROR "${when}: ${file} was consumed though it did not change:\n${out}")
    endif()
  endforeach()
endfunction()

# PREFIX instead: a wrapgen installed there already, such as an unpacked release archive.
if(PREFIX)
  set(prefix "${PREFIX}")
else()
  set(prefix "${WORK}/prefix")
  run("${CMAKE_COMMAND}" --install "${BUILD_DIR}" --config "${CONFIG}" --prefix "${prefix}")
endif()
configure_file("${here}/model.json" "${WORK}/model.json" COPYONLY)
# A cross build (TOOLCHAIN set) builds the consumer with the same toolchain, its host program with the
# runtimes inside, and runs it through the toolchain's emulator.
set(compiler "-DCMAKE_CXX_COMPILER=${CXX}")
set(emulator "")
if(TOOLCHAIN)
  set(compiler "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}" "-DCMAKE_EXE_LINKER_FLAGS=-static")
  set(emulator ${EMULATOR})
endif()
run("${CMAKE_COMMAND}" -S "${here}" -B "${WORK}/build" -G Ninja "-DCMAKE_PREFIX_PATH=${prefix}"
    ${compiler} "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DMODEL=${WORK}/model.json"
    "-DWRAPGEN_LIBRARY_CHECKS=${LIBRARY_CHECKS}" "-DWRAPGEN_TEST_DEPS=${TEST_DEPS}" "-DMODEL_CASES_DIR=${here}/..")

build("the first build" YES ${wrappers})
set(gen "${WORK}/build/generated")
foreach(file IN LISTS wrappers ITEMS Test_PartWrapper_20240305.cs Test_BinWrapper_20240305.cs)
  if(NOT EXISTS "${gen}/${file}")
    message(FATAL_ERROR "${file} was not generated")
  endif()
endforeach()
# SCAFFOLD compilable reaches the tool.
file(READ "${gen}/Test_PartWrapper_20240305.cs" scaffold)
string(FIND "${scaffold}" "ref pFindList2);" at)
if(at EQUAL -1)
  message(FATAL_ERROR "Test_PartWrapper_20240305.cs is not the compilable scaffold:\n${scaffold}")
endif()
file(TIMESTAMP "${gen}/BinWrapper.h" binTime "%s")
file(TIMESTAMP "${gen}/PartWrapper.h" partTime "%s")

# The host program links the installed library and runs the model's tables through it.
set(host "${WORK}/build/host")
if(EXISTS "${host}.exe")
  set(host "${host}.exe")
endif()
run(${emulator} "${host}" "${WORK}/model.json" "${WORK}/hostout/")
# (file(READ) drops CR bytes, so they are looked for in the file's hex digits.)
function(has_cr path result)
  file(READ "${path}" hex HEX)
  string(REGEX MATCH "^(..)*0d" found "${hex}")
  set(${result} "${found}" PARENT_SCOPE)
endfunction()
foreach(file PartWrapper.h PartWrapper.cpp BinWrapper.h)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files --ignore-eol "${WORK}/hostout/${file}" "${gen}/${file}"
    RESULT_VARIABLE differ)
  has_cr("${WORK}/hostout/${file}" hostCr)
  has_cr("${gen}/${file}" toolCr)
  if(differ OR hostCr OR NOT toolCr)
    message(FATAL_ERROR "${file}: the host program's text is not the tool's with LF line ends:\n${out}")
  endif()
endforeach()

# With LIBRARY_CHECKS (wrapgen's suite), the host's checks of the library route.
if(LIBRARY_CHECKS)
  set(checks "${WORK}/build/library_checks")
  if(EXISTS "${checks}.exe")
    set(checks "${checks}.exe")
  endif()
  # On Linux also a host whose platform names the DAO attributes by another rule.
  set(ruleChecks "${WORK}/build/attribute_rule_checks")
  foreach(program IN ITEMS "${checks}" "${ruleChecks}")
    if(program STREQUAL checks OR EXISTS "${program}")
      execute_process(COMMAND ${emulator} "${program}" RESULT_VARIABLE status OUTPUT_VARIABLE checked ERROR_VARIABLE checkErrors)
      if(NOT status EQUAL 0)
        message(FATAL_ERROR "${program} failed:\n${checked}\n${checkErrors}")
      endif()
    endif()
  endforeach()
endif()

build("a second build, nothing changed" NO)

# Only PartWrapper.h shows the remark: the other files stay as they were.
execute_process(COMMAND "${CMAKE_COMMAND}" -E sleep 1.1)
file(READ "${WORK}/model.json" model)
string(REPLACE "\"shown to users\"" "\"shown to customers\"" model "${model}")
file(WRITE "${WORK}/model.json" "${model}")
build("after the model edit" YES PartWrapper.h)
string(FIND "${out}" "Re-running CMake" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "an edit of the model configured again:\n${out}")
endif()
file(READ "${gen}/PartWrapper.h" header)
string(FIND "${header}" "//shown to customers" at)
if(at EQUAL -1)
  message(FATAL_ERROR "PartWrapper.h does not show the edit")
endif()
file(TIMESTAMP "${gen}/BinWrapper.h" binTimeAfter "%s")
file(TIMESTAMP "${gen}/PartWrapper.h" partTimeAfter "%s")
if(NOT binTime EQUAL binTimeAfter)
  message(FATAL_ERROR "BinWrapper.h was rewritten though it did not change")
endif()
if(NOT partTimeAfter GREATER partTime)
  message(FATAL_ERROR "PartWrapper.h kept its old time")
endif()

build("a build after the regeneration" NO)

# A bad model fails the build step, not the configuration, with the tool's message once.
file(WRITE "${WORK}/model.json" "{\"name\": \"Consumer\", \"tables\": 5}")
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${WORK}/build" OUTPUT_VARIABLE badOut ERROR_VARIABLE badErr
  RESULT_VARIABLE badStatus)
string(REGEX MATCHALL "error: [^\n]*tables" faults "${badOut}${badErr}")
list(LENGTH faults count)
string(FIND "${badOut}${badErr}" "Re-running CMake" at)
if(badStatus EQUAL 0 OR NOT count EQUAL 1 OR NOT at EQUAL -1)
  message(FATAL_ERROR "a bad model: not one error of the build step:\n${badOut}${badErr}")
endif()
file(WRITE "${WORK}/model.json" "${model}")
build("after the model was mended" YES)

# The generating command is the producer of the sources: one that went missing is made again.
file(REMOVE "${gen}/BinWrapper.cpp")
build("after BinWrapper.cpp was removed" YES BinWrapper.cpp)
if(NOT EXISTS "${gen}/BinWrapper.cpp")
  message(FATAL_ERROR "BinWrapper.cpp was not made again")
endif()

file(REMOVE_RECURSE "${WORK}")
