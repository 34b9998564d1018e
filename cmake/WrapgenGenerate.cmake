# wrapgen_generate(TARGET <target> MODEL <model.json> OUT_DIR <dir>
#                  [TABLES <name>...] [DATE <YYYY-MM-DD>] [SCAFFOLD classic|compilable])
#
# Generates the wrappers of a model's tables (all of them, or those named) into OUT_DIR at build
# time and adds the generated sources to <target>. Their paths are asked of the tool (--dry-run)
# when CMake configures; a model that cannot be read then adds no sources, and its build step reports
# the fault. The build step, after generating, asks again and writes the headers' and sources' paths
# into a list file that is a configure dependency, only when they changed: an edit of the model does
# not configure again, an added or renamed table does, at the next build. The tool leaves unchanged
# files untouched, so only what really changed is recompiled, and a build with nothing changed
# generates nothing. Without DATE the test scaffolds carry the date of the build; they are not among
# the listed paths, whose names do not depend on the date. SCAFFOLD compilable writes them as C#
# that compiles against the wrappers; the default, classic, is the scaffold to complete by hand.

# The headers' and sources' paths of the tool's --dry-run listing into sources_var, and into the file
# list, one a line, only when they differ from what it holds: it is a configure dependency.
function(_wrapgen_list_sources listed list sources_var)
  string(REGEX MATCHALL "[^\r\n]+\\.(h|cpp)" sources "${listed}")
  string(REPLACE ";" "\n" text "${sources}")
  set(old "")
  if(EXISTS "${list}")
    file(READ "${list}" old)
  endif()
  if(NOT old STREQUAL "${text}\n")
    file(WRITE "${list}" "${text}\n")
  endif()
  set(${sources_var} "${sources}" PARENT_SCOPE)
endfunction()

# Run as a script (cmake -P) by the build step: LIST, the list file, and the tool's command line
# (COMMAND, a list) with --dry-run added.
if(CMAKE_SCRIPT_MODE_FILE)
  execute_process(COMMAND ${COMMAND} --dry-run OUTPUT_VARIABLE listed RESULT_VARIABLE status)
  if(status EQUAL 0)
    _wrapgen_list_sources("${listed}" "${LIST}" sources)
  endif()
  return()
endif()

function(wrapgen_generate)
  cmake_parse_arguments(PARSE_ARGV 0 ARG "" "TARGET;MODEL;OUT_DIR;DATE;SCAFFOLD" "TABLES")
  foreach(required TARGET MODEL OUT_DIR)
    if(NOT ARG_${required})
      message(FATAL_ERROR "wrapgen_generate: ${required} is required")
    endif()
  endforeach()
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "wrapgen_generate: unknown arguments: ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT TARGET ${ARG_TARGET})
    message(FATAL_ERROR "wrapgen_generate: ${ARG_TARGET} is not a target")
  endif()

  get_filename_component(model "${ARG_MODEL}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  get_filename_component(outDir "${ARG_OUT_DIR}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  set(args --model "${model}" --out "${outDir}")
  foreach(table IN LISTS ARG_TABLES)
    list(APPEND args --table "${table}")
  endforeach()
  if(ARG_DATE)
    list(APPEND args --date "${ARG_DATE}")
  endif()
  if(ARG_SCAFFOLD)
    if(NOT ARG_SCAFFOLD MATCHES "^(classic|compilable)$")
      message(FATAL_ERROR "wrapgen_generate: SCAFFOLD is classic or compilable, not ${ARG_SCAFFOLD}")
    endif()
    list(APPEND args --scaffold "${ARG_SCAFFOLD}")
  endif()

  # A cross build runs the tool, a program of the target system, through its emulator.
  set(emulator "")
  if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR)
    set(emulator ${CMAKE_CROSSCOMPILING_EMULATOR})
  endif()
  get_target_property(tool wrapgen::wrapgen LOCATION)
  # The stamp's name is short, whatever the paths (Windows limits their length), and differs per
  # target, model and output directory.
  string(SHA1 key "${ARG_TARGET};${model};${outDir}")
  string(SUBSTRING "${key}" 0 12 key)
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/wrapgen-${key}.stamp")
  set(list "${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/wrapgen-${key}.list")
  execute_process(COMMAND ${emulator} "${tool}" ${args} --dry-run
    OUTPUT_VARIABLE listed ERROR_QUIET RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    set(listed "")
  endif()
  _wrapgen_list_sources("${listed}" "${list}" sources)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${list}")

  # The stamp is the command's output, touched on every run, so an unchanged model is a finished
  # build. The sources are its byproducts: the command is their producer (a missing one is made
  # again), and as the tool leaves unchanged files untouched, Ninja's restat rebuilds only what
  # depends on a file that really changed. A model fault is the tool's message, once.
  # The tool's command line for the script, its semicolons kept through the custom command.
  string(REPLACE ";" "$<SEMICOLON>" command "${emulator};$<TARGET_FILE:wrapgen::wrapgen>;${args}")
  add_custom_command(
    OUTPUT "${stamp}"
    BYPRODUCTS ${sources}
    COMMAND ${emulator} "$<TARGET_FILE:wrapgen::wrapgen>" ${args} --quiet
    COMMAND "${CMAKE_COMMAND}" "-DLIST=${list}" "-DCOMMAND=${command}"
            -P "${CMAKE_CURRENT_FUNCTION_LIST_FILE}"
    COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
    DEPENDS "${model}" wrapgen::wrapgen
    COMMENT "wrapgen: generating wrappers of ${ARG_MODEL}"
    VERBATIM)
  target_sources(${ARG_TARGET} PRIVATE "${stamp}" ${sources})
endfunction()
