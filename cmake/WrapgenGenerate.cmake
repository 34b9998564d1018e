# wrapgen_generate(TARGET <target> MODEL <model.json> OUT_DIR <dir>
#                  [TABLES <name>...] [DATE <YYYY-MM-DD>] [SCAFFOLD classic|compilable]
#                  [NEWLINE crlf|lf] [PRUNE ON|OFF] [OPTIONS <option>...] [VERBOSE])
#
# Generates the wrappers of a model's tables (all of them, or those named) into OUT_DIR at build
# time and adds the generated headers and sources to <target>. Their paths are asked of the tool
# (--dry-run) when CMake configures, and the model is a configure dependency: an edit of the model
# configures again before the build goes on, so a table added or renamed joins the target in the
# same build. A model that the tool refuses then stops the configuration with the tool's message.
# The tool leaves unchanged files untouched, so only what really changed is recompiled, and a build
# with nothing changed generates nothing. The build step prunes (--prune): the files of earlier
# runs that this one no longer makes (yesterday's test scaffold, a removed table's files, with TABLES
# those of a table no longer named) go, unless they were changed since; PRUNE OFF keeps them. So a
# model goes into an OUT_DIR by one call, unless every call that puts it there has PRUNE OFF. It
# prints the tool's summary line; VERBOSE prints every generated path too. Without DATE the test
# scaffolds carry the date of the build; they are not among the target's sources, whose names do not
# depend on the date. SCAFFOLD compilable writes them as C# that compiles against the wrappers; the
# default, classic, is the scaffold to complete by hand. NEWLINE chooses the line ends (the tool's
# default is crlf); OPTIONS are passed on to the tool after the others.

# The result of execute_process as words: an exit code, or why the tool did not run or end.
function(_wrapgen_status_text status text_var)
  if(status MATCHES "^[0-9]+$")
    set(${text_var} "exit code ${status}" PARENT_SCOPE)
  else()
    set(${text_var} "${status}" PARENT_SCOPE)
  endif()
endfunction()

# CMake splits its lists at ";": a path or option holding one would reach the tool as two
# arguments, and a generated source of such a folder could not be listed on a target. (The value
# on a line of its own, indented, which CMake prints as it is.)
function(_wrapgen_refuse_semicolon name value advice)
  if(value MATCHES ";")
    message(FATAL_ERROR "wrapgen_generate: ${name} has a ';', which CMake takes for a list separator:${advice}\n"
      "  ${value}")
  endif()
endfunction()

# Run as a script (cmake -P) by the build step: COMMAND, the tool's command line (a list), and
# VERBOSE. The tool's messages and summary line go to the build's log as the tool writes them; the
# paths it prints go there only with VERBOSE.
if(CMAKE_SCRIPT_MODE_FILE)
  if(VERBOSE)
    execute_process(COMMAND ${COMMAND} RESULT_VARIABLE status)
  else()
    execute_process(COMMAND ${COMMAND} OUTPUT_QUIET RESULT_VARIABLE status)
  endif()
  if(NOT status EQUAL 0)
    _wrapgen_status_text("${status}" status)
    message(FATAL_ERROR "wrapgen_generate: the tool failed (${status}); its messages are above")
  endif()
  return()
endif()

function(wrapgen_generate)
  cmake_parse_arguments(PARSE_ARGV 0 ARG "VERBOSE" "TARGET;MODEL;OUT_DIR;DATE;SCAFFOLD;NEWLINE;PRUNE"
    "TABLES;OPTIONS")
  foreach(required TARGET MODEL OUT_DIR)
    if(NOT ARG_${required})
      message(FATAL_ERROR "wrapgen_generate: ${required} is required")
    endif()
  endforeach()
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "wrapgen_generate: unknown arguments: ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if("PRUNE" IN_LIST ARG_KEYWORDS_MISSING_VALUES)
    message(FATAL_ERROR "wrapgen_generate: PRUNE takes ON or OFF")
  endif()
  if(NOT TARGET ${ARG_TARGET})
    message(FATAL_ERROR "wrapgen_generate: ${ARG_TARGET} is not a target")
  endif()

  get_filename_component(model "${ARG_MODEL}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  get_filename_component(outDir "${ARG_OUT_DIR}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  _wrapgen_refuse_semicolon(MODEL "${model}" " choose a path without one:")
  _wrapgen_refuse_semicolon(OUT_DIR "${outDir}" " choose a path without one:")
  foreach(option IN LISTS ARG_OPTIONS)
    _wrapgen_refuse_semicolon("an option of OPTIONS" "${option}" "")
  endforeach()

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
  if(ARG_NEWLINE)
    if(NOT ARG_NEWLINE MATCHES "^(crlf|lf)$")
      message(FATAL_ERROR "wrapgen_generate: NEWLINE is crlf or lf, not ${ARG_NEWLINE}")
    endif()
    list(APPEND args --newline "${ARG_NEWLINE}")
  endif()
  list(APPEND args ${ARG_OPTIONS})
  set(buildArgs ${args})
  set(prune OFF)
  if(NOT DEFINED ARG_PRUNE OR ARG_PRUNE)
    set(prune ON)
    # With TABLES too: the build step makes all that the model has in OUT_DIR, so the files of a
    # table dropped from TABLES, or renamed, go as well.
    list(APPEND buildArgs --prune --prune-other-tables)
  endif()
  # The tool keeps its list of what it wrote per model and folder: a second call of the model into
  # the folder would prune the first one's files, and the first the second's.
  string(SHA1 share "${model};${outDir}")
  get_property(sharer GLOBAL PROPERTY "_wrapgen_${share}")
  if(sharer)
    list(GET sharer 0 sharerTarget)
    list(GET sharer 1 sharerPrunes)
    if(prune OR sharerPrunes)
      message(FATAL_ERROR "wrapgen_generate: ${ARG_MODEL} is generated into ${outDir} for ${sharerTarget} already, "
        "and a pruning call removes the files of the other: generate it there once, with all the TABLES, "
        "or into another OUT_DIR, or give both PRUNE OFF")
    endif()
  endif()
  set_property(GLOBAL PROPERTY "_wrapgen_${share}" "${ARG_TARGET};${prune}")

  # A cross build runs the tool, a program of the target system, through its emulator.
  set(emulator "")
  if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR)
    set(emulator ${CMAKE_CROSSCOMPILING_EMULATOR})
  endif()
  get_target_property(tool wrapgen::wrapgen LOCATION)
  execute_process(COMMAND ${emulator} "${tool}" ${args} --dry-run --quiet
    OUTPUT_VARIABLE listed ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    # Indented, so that CMake prints the tool's lines as they are.
    string(REGEX REPLACE "[\r\n]+$" "" errors "${errors}")
    string(REGEX REPLACE "\r?\n" "\n  " errors "${errors}")
    _wrapgen_status_text("${status}" status)
    message(FATAL_ERROR "wrapgen_generate: the tool cannot list the files of ${ARG_MODEL} (${status}):\n"
      "  ${errors}")
  endif()
  # The headers and sources, one a line (on Windows the tool's lines end with CR LF).
  string(REGEX REPLACE "\r?\n" ";" listed "${listed}")
  set(sources "")
  foreach(path IN LISTS listed)
    if(path MATCHES "\\.(h|cpp)$")
      list(APPEND sources "${path}")
    endif()
  endforeach()
  # A new tool may name the files differently.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${model}" "${tool}")

  # The stamp is the command's output, touched on every run, so an unchanged model is a finished
  # build. The sources are its byproducts: the command is their producer (a missing one is made
  # again), and as the tool leaves unchanged files untouched, Ninja's restat rebuilds only what
  # depends on a file that really changed. Its name is short, whatever the paths (Windows limits
  # their length), and differs per target, model and output directory.
  string(SHA1 key "${ARG_TARGET};${model};${outDir}")
  string(SUBSTRING "${key}" 0 12 key)
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/wrapgen-${key}.stamp")
  # The tool's command line for the script, its list separators kept through the custom command.
  string(REPLACE ";" "$<SEMICOLON>" command "${emulator};$<TARGET_FILE:wrapgen::wrapgen>;${buildArgs}")
  set(verbose OFF)
  if(ARG_VERBOSE)
    set(verbose ON)
  endif()
  add_custom_command(
    OUTPUT "${stamp}"
    BYPRODUCTS ${sources}
    COMMAND "${CMAKE_COMMAND}" "-DCOMMAND=${command}" "-DVERBOSE=${verbose}" -P "${CMAKE_CURRENT_FUNCTION_LIST_FILE}"
    COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
    DEPENDS "${model}" wrapgen::wrapgen
    COMMENT "wrapgen: generating wrappers of ${ARG_MODEL}"
    VERBATIM)
  target_sources(${ARG_TARGET} PRIVATE "${stamp}" ${sources})
endfunction()
