# Installs the build BUILD_DIR (configuration CONFIG) into a scratch prefix under WORK and checks
# the manual page and the bash completion there: `man -l` of the page shows every option of the
# tool's --help, the exit status and an example; completing "--d" offers --date, --diff and
# --dry-run, and completing "--" every option of --help.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/support/ScriptSupport.cmake")
require_variables(BUILD_DIR CONFIG WORK)
file(REMOVE_RECURSE "${WORK}")

function(expect_in text what)
  foreach(wanted IN LISTS ARGN)
    string(FIND "${text}" "${wanted}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${what} lacks \"${wanted}\":\n${text}")
    endif()
  endforeach()
endfunction()

set(prefix "${WORK}/prefix")
run("${CMAKE_COMMAND}" --install "${BUILD_DIR}" --config "${CONFIG}" --prefix "${prefix}")
set(page "${prefix}/share/man/man1/wrapgen.1")
set(completion "${prefix}/share/bash-completion/completions/wrapgen")
foreach(file "${page}" "${completion}")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "${file} was not installed")
  endif()
endforeach()

# The options, as the installed tool lists them.
run("${prefix}/bin/wrapgen" --help)
string(REGEX MATCHALL "--[a-z][a-z-]*" options "${out}")
list(REMOVE_DUPLICATES options)
expect_in("${options}" "the tool's --help" --model --out --diff --check --dry-run)

# Wide lines, so that no option is hyphenated; not a terminal, so man prints plain text.
set(ENV{MANWIDTH} 200)
run(man -l "${page}")
set(shown "${out}")
expect_in("${shown}" "man -l wrapgen.1" ${options} "EXIT STATUS" "EXAMPLES"
          "$ wrapgen --model shop.json --out gen/ --date 2024-03-05 --diff")
string(REGEX MATCH "EXIT STATUS\n(.*)\n[A-Z]" exitStatus "${shown}")
expect_in("${CMAKE_MATCH_1}" "the EXIT STATUS section" "0  " "1  " "2  " "128+N")

function(complete words)
  # (Lines, not ";": a ";" would split the command into a CMake list.)
  run(bash --norc --noprofile -c "source '${completion}'
    COMP_WORDS=(${words})
    COMP_CWORD=$(( \${#COMP_WORDS[@]} - 1 ))
    _wrapgen
    printf '%s\\n' \"\${COMPREPLY[@]}\"")
  set(out "${out}" PARENT_SCOPE)
endfunction()
complete("wrapgen --model m.json --d")
if(NOT out STREQUAL "--date\n--diff\n--dry-run\n")
  message(FATAL_ERROR "completing --d offers:\n${out}")
endif()
complete("wrapgen --")
string(REPLACE "\n" ";" offered "${out}")
foreach(option IN LISTS options)
  if(NOT option IN_LIST offered)
    message(FATAL_ERROR "completing -- does not offer ${option}:\n${out}")
  endif()
endforeach()
complete("wrapgen --newline ''")
if(NOT out STREQUAL "crlf\nlf\n")
  message(FATAL_ERROR "completing --newline offers:\n${out}")
endif()
