# Installs the wrapgen build BUILD_DIR (its configuration CONFIG) into a scratch prefix under WORK (or
# takes the installed wrapgen in PREFIX), then configures and builds
# the consumer project against it with Ninja, the compiler CXX (or the toolchain file TOOLCHAIN, with
# the emulator EMULATOR) and the flags CXX_FLAGS: the first
# build generates and consumes every file and prints the tool's summary, not its paths (but those of
# the target with VERBOSE), a second one does nothing, an edit of the model regenerates and consumes
# only the file that changed, a bad model stops the build with the tool's message once, a generated
# file that went missing is made again, a renamed table joins the target in the build after the
# rename and leaves none of its old files (pruned), and with PRUNE OFF another day's scaffold stays.
# The host program's output, through the library, is the tool's with LF line ends. With
# LIBRARY_CHECKS the host program library_checks runs too (its GoogleTest found in TEST_DEPS, as
# well). Last, the arguments that wrapgen_generate() refuses when CMake configures.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/../support/ScriptSupport.cmake")
require_variables(WORK CXX)
set(here "${CMAKE_CURRENT_LIST_DIR}")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

set(wrappers PartWrapper.h PartWrapper.cpp BinWrapper.h BinWrapper.cpp)

# Builds the consumer project, its output (standard output and error) in `out`. The tool is to run
# when `generates` is true; the stand-in compile step is to run for the files named after it, and
# for no other of `wrappers`.
function(build when generates)
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${WORK}/build" RESULT_VARIABLE status
    OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(out "${out}${err}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${when}: the build failed:\n${out}")
  endif()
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
  set(out "${out}" PARENT_SCOPE)
endfunction()

# Fails unless each file is in the folder `dir` (with `present`), or none is.
function(expect_files dir present)
  foreach(file IN LISTS ARGN)
    if(present AND NOT EXISTS "${dir}/${file}")
      message(FATAL_ERROR "${dir}/${file} is missing")
    elseif(NOT present AND EXISTS "${dir}/${file}")
      message(FATAL_ERROR "${dir}/${file} was left behind")
    endif()
  endforeach()
endfunction()

# (file(READ) drops CR bytes, so they are looked for in the file's hex digits.)
function(has_cr path result)
  file(READ "${path}" hex HEX)
  string(REGEX MATCH "^(..)*0d" found "${hex}")
  set(${result} "${found}" PARENT_SCOPE)
endfunction()

# PREFIX instead: a wrapgen installed there already, such as an unpacked release archive.
if(PREFIX)
  set(prefix "${PREFIX}")
else()
  set(prefix "${WORK}/prefix")
  run("${CMAKE_COMMAND}" --install "${BUILD_DIR}" --config "${CONFIG}" --prefix "${prefix}")
endif()
configure_file("${here}/model.json" "${WORK}/model.json" COPYONLY)
# Another model, whose wrappers share the folder `tabled`.
file(WRITE "${WORK}/other.json" "{\"name\": \"Other\", \"tables\": [{\"name\": \"Shelf\", \"columns\": [{\"id\": 1, \"name\": \"row\", \"type\": \"int\"}]}]}")
set(shelf ShelfWrapper.h ShelfWrapper.cpp Test_ShelfWrapper_20240305.cs)
# A cross build (TOOLCHAIN set) builds the consumer with the same toolchain, its host program with the
# runtimes inside, and runs it through the toolchain's emulator.
set(compiler "-DCMAKE_CXX_COMPILER=${CXX}")
set(emulator "")
if(TOOLCHAIN)
  set(compiler "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}" "-DCMAKE_EXE_LINKER_FLAGS=-static")
  set(emulator ${EMULATOR})
endif()
run("${CMAKE_COMMAND}" -S "${here}" -B "${WORK}/build" -G Ninja "-DCMAKE_PREFIX_PATH=${prefix}"
    ${compiler} "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DMODEL=${WORK}/model.json" -DKEPT_DATE=2024-03-05 -DTABLES=Part,Bin "-DOTHER_MODEL=${WORK}/other.json"
    "-DWRAPGEN_LIBRARY_CHECKS=${LIBRARY_CHECKS}" "-DWRAPGEN_TEST_DEPS=${TEST_DEPS}" "-DMODEL_CASES_DIR=${here}/..")

build("the first build" YES ${wrappers})
set(gen "${WORK}/build/gen dir (a) $x'q")
set(kept "${WORK}/build/kept")
set(tabled "${WORK}/build/tabled")
expect_files("${gen}" YES ${wrappers} Test_PartWrapper_20240305.cs Test_BinWrapper_20240305.cs)
expect_files("${kept}" YES PartWrapper.h PartWrapper.cpp Test_PartWrapper_20240305.cs)
expect_files("${kept}" NO BinWrapper.h)
expect_files("${tabled}" YES ${wrappers} ${shelf})
# The tool's summary line of each folder; the paths only of the VERBOSE one.
foreach(summary "wrapgen: 6 files: 6 written, 0 up to date" "wrapgen: 3 files: 3 written, 0 up to date")
  string(FIND "${out}" "${summary}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the first build does not print \"${summary}\":\n${out}")
  endif()
endforeach()
string(REGEX MATCH "kept[/\\]Test_PartWrapper_20240305\\.cs" keptPath "${out}")
string(REGEX MATCH "q[/\\]PartWrapper\\.h" genPath "${out}")
if(NOT keptPath OR genPath)
  message(FATAL_ERROR "the first build prints the paths of other than the VERBOSE folder:\n${out}")
endif()
# SCAFFOLD compilable, and OPTIONS --scaffold compilable, reach the tool; so does NEWLINE lf.
foreach(scaffoldFile "${gen}/Test_PartWrapper_20240305.cs" "${kept}/Test_PartWrapper_20240305.cs")
  file(READ "${scaffoldFile}" scaffold)
  string(FIND "${scaffold}" "ref pFindList2);" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${scaffoldFile} is not the compilable scaffold:\n${scaffold}")
  endif()
endforeach()
has_cr("${gen}/PartWrapper.h" genCr)
has_cr("${kept}/PartWrapper.h" keptCr)
if(NOT genCr OR keptCr)
  message(FATAL_ERROR "NEWLINE lf did not give the kept folder LF line ends, or the other folder lost its CR LF")
endif()
file(TIMESTAMP "${gen}/BinWrapper.h" binTime "%s")
file(TIMESTAMP "${gen}/PartWrapper.h" partTime "%s")

# The host program links the installed library and runs the model's tables through it.
set(host "${WORK}/build/host")
if(EXISTS "${host}.exe")
  set(host "${host}.exe")
endif()
run(${emulator} "${host}" "${WORK}/model.json" "${WORK}/hostout/")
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

# A bad model stops the build when it configures again, with the tool's message once.
file(WRITE "${WORK}/model.json" "{\"name\": \"Consumer\", \"tables\": 5}")
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${WORK}/build" OUTPUT_VARIABLE badOut ERROR_VARIABLE badErr
  RESULT_VARIABLE badStatus)
string(REGEX MATCHALL "error: [^\n]*tables" faults "${badOut}${badErr}")
list(LENGTH faults count)
if(badStatus EQUAL 0 OR NOT count EQUAL 1)
  message(FATAL_ERROR "a bad model: not one error with the tool's message:\n${badOut}${badErr}")
endif()
file(WRITE "${WORK}/model.json" "${model}")
build("after the model was mended" YES)

# The generating command is the producer of the sources: one that went missing is made again.
file(REMOVE "${gen}/BinWrapper.cpp")
build("after BinWrapper.cpp was removed" YES BinWrapper.cpp)
expect_files("${gen}" YES BinWrapper.cpp)

# A renamed table: its files join the target in the same build, and the old ones go, also where
# TABLES names it (renamed there too).
string(REPLACE "\"Bin\"" "\"Box\"" model "${model}")
file(WRITE "${WORK}/model.json" "${model}")
run("${CMAKE_COMMAND}" -DTABLES=Part,Box "${WORK}/build")
set(wrappers PartWrapper.h PartWrapper.cpp BinWrapper.h BinWrapper.cpp BoxWrapper.h BoxWrapper.cpp)
build("after Bin was renamed Box" YES BoxWrapper.h BoxWrapper.cpp)
foreach(dir IN ITEMS "${gen}" "${tabled}")
  expect_files("${dir}" YES BoxWrapper.h BoxWrapper.cpp Test_BoxWrapper_20240305.cs)
  expect_files("${dir}" NO BinWrapper.h BinWrapper.cpp Test_BinWrapper_20240305.cs)
endforeach()
expect_files("${tabled}" YES ${shelf})
build("a build after the rename" NO)

# A table taken out of TABLES: its files go, but for its scaffold, which was filled in since, and
# which a warning names; the other model's files stay.
file(APPEND "${tabled}/Test_BoxWrapper_20240305.cs" "// filled in\n")
run("${CMAKE_COMMAND}" -DTABLES=Part "${WORK}/build")
build("after Box left TABLES" YES)
expect_files("${tabled}" NO BoxWrapper.h BoxWrapper.cpp)
expect_files("${tabled}" YES PartWrapper.h PartWrapper.cpp Test_BoxWrapper_20240305.cs ${shelf})
if(NOT out MATCHES "warning: kept [^\n]*Test_BoxWrapper_20240305\\.cs")
  message(FATAL_ERROR "after Box left TABLES: no warning of the filled-in scaffold that was kept:\n${out}")
endif()
build("a build after Box left TABLES" NO)

# With PRUNE OFF another day's scaffold stays beside the new one.
run("${CMAKE_COMMAND}" -DKEPT_DATE=2024-03-06 "${WORK}/build")
build("after the kept folder's date changed" YES)
expect_files("${kept}" YES Test_PartWrapper_20240305.cs Test_PartWrapper_20240306.cs)

# What wrapgen_generate() refuses stops the configuration, with its message (its blanks and line
# breaks taken as one blank, as CMake wraps it). (A function, as a list would split the messages
# at their ";".)
function(refused case expected)
  set(dir "${WORK}/refused")
  file(REMOVE_RECURSE "${dir}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -S "${here}/refused" -B "${dir}" -G Ninja "-DCMAKE_PREFIX_PATH=${prefix}"
      "-DMODEL=${WORK}/model.json" "-DCASE=${case}" ${compiler}
    RESULT_VARIABLE status OUTPUT_VARIABLE refusedOut ERROR_VARIABLE refusedErr)
  string(REGEX REPLACE "[ \n]+" " " said "${refusedErr}")
  string(FIND "${said}" "wrapgen_generate: ${expected}" at)
  if(status EQUAL 0 OR at EQUAL -1)
    message(FATAL_ERROR "${case}: configuring did not stop with \"${expected}\":\n${refusedOut}${refusedErr}")
  endif()
  set(refusedErr "${refusedErr}" PARENT_SCOPE)
endfunction()
set(semicolon "has a ';', which CMake takes for a list separator")
refused("semicolon in OUT_DIR" "OUT_DIR ${semicolon}: choose a path without one: ${WORK}/refused/gen dir;x")
refused("semicolon in MODEL" "MODEL ${semicolon}: choose a path without one: ${WORK}/refused/m;1.json")
refused("semicolon in OPTIONS" "an option of OPTIONS ${semicolon}: 2;3")
refused("NEWLINE in capitals" "NEWLINE is crlf or lf, not CRLF")
refused("PRUNE without a value" "PRUNE takes ON or OFF")
refused("one model twice into one folder" "${WORK}/model.json is generated into ${WORK}/refused/gen for wrappers already, and a pruning call removes the files of the other")
refused("an option the tool refuses" "the tool cannot list the files of ${WORK}/model.json")
# The tool's own words, once.
string(REGEX MATCHALL "--jobs: [^\n]*1024" faults "${refusedErr}")
list(LENGTH faults count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "an option the tool refuses: not the tool's message once:\n${refusedErr}")
endif()

file(REMOVE_RECURSE "${WORK}")
