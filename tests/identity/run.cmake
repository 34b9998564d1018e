# Runs a seeded model of a few hundred tables through WRAPGEN with one job and with eight, into two
# new directories under WORK, and fails unless both runs list the same paths and write the same
# files, byte for byte. With EMULATOR set (a cross build), both programs run under it.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/../support/ScriptSupport.cmake")
require_variables(WRAPGEN MAKE_MODEL WORK)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

run(${EMULATOR} "${MAKE_MODEL}" --tables 300 --columns 40 --interfaces 6 --seed 7)
file(WRITE "${WORK}/model.json" "${out}")

# The paths a run printed, each without the output directory before it.
function(generate dir)
  run(${EMULATOR} "${WRAPGEN}" --model "${WORK}/model.json" --out "${WORK}/${dir}" --date 2024-01-02 --quiet ${ARGN})
  string(REPLACE "${WORK}/${dir}/" "" listed "${out}")
  set(listed "${listed}" PARENT_SCOPE)
endfunction()

generate(one --jobs 1)
set(listedByOne "${listed}")
generate(eight --jobs 8)
if(NOT listed STREQUAL listedByOne)
  message(FATAL_ERROR "--jobs 8 listed other paths than --jobs 1")
endif()

file(GLOB names RELATIVE "${WORK}/one" "${WORK}/one/*")
file(GLOB namesByEight RELATIVE "${WORK}/eight" "${WORK}/eight/*")
list(LENGTH names count)
# 300 tables of three files each, and the manifest.
if(NOT names STREQUAL namesByEight OR NOT count EQUAL 901)
  message(FATAL_ERROR "the runs wrote different files: ${count} with one job")
endif()
foreach(name IN LISTS names)
  file(SHA256 "${WORK}/one/${name}" one)
  file(SHA256 "${WORK}/eight/${name}" eight)
  if(NOT one STREQUAL eight)
    message(FATAL_ERROR "${name} differs between --jobs 1 and --jobs 8")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
