# wrapgen_generate(TARGET <target> MODEL <model.json> OUT_DIR <dir>
#                  [TABLES <name>...] [DATE <YYYY-MM-DD>] [SCAFFOLD classic|compilable])
#
# Generates the wrappers of a model's tables (all of them, or those named) into OUT_DIR at build
# time and adds the generated sources to <target>. The paths are asked of the tool at configure
# time, and the model is a configure dependency, so adding or renaming a table reconfigures. Editing
# the model regenerates on the next build; the tool leaves unchanged files untouched, so only what
# really changed is recompiled, and a build with nothing changed generates nothing. Without DATE the
# test scaffolds carry the date of the build. SCAFFOLD compilable writes them as C# that compiles
# against the wrappers; the default, classic, is the scaffold to complete by hand.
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
  execute_process(COMMAND ${emulator} "${tool}" ${args} --dry-run
    OUTPUT_VARIABLE listed ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "wrapgen_generate: ${model}: ${errors}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${model}")

  # On Windows the tool's output has CR LF line ends.
  string(REPLACE "\r" "" listed "${listed}")
  string(REPLACE "\n" ";" listed "${listed}")
  set(sources "")
  foreach(path IN LISTS listed)
    if(path MATCHES "\\.(h|cpp)$")
      list(APPEND sources "${path}")
    endif()
  endforeach()

  # The stamp is the command's output, touched on every run, so an unchanged model is a finished
  # build. The sources are its byproducts: the command is their producer (a missing one is made
  # again), and as the tool leaves unchanged files untouched, Ninja's restat rebuilds only what
  # depends on a file that really changed. The stamp's name is short, whatever the paths (Windows
  # limits their length), and differs per target, model and output directory.
  string(SHA1 key "${ARG_TARGET};${model};${outDir}")
  string(SUBSTRING "${key}" 0 12 key)
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/wrapgen-${key}.stamp")
  add_custom_command(
    OUTPUT "${stamp}"
    BYPRODUCTS ${sources}
    COMMAND ${emulator} "$<TARGET_FILE:wrapgen::wrapgen>" ${args} --quiet
    COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
    DEPENDS "${model}" wrapgen::wrapgen
    COMMENT "wrapgen: generating wrappers of ${ARG_MODEL}"
    VERBATIM)
  target_sources(${ARG_TARGET} PRIVATE "${stamp}" ${sources})
endfunction()
