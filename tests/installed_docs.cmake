# Installs the build BUILD_DIR (configuration CONFIG) into a scratch prefix under WORK and checks
# the manual page and the bash completion there. `man -l` of the page: its sections, each once and
# in order; every option of the tool's --help once in OPTIONS; no option parser's formatting
# leftovers; every key of the installed JSON schema in MODEL FILE; the exit codes; an example; and
# in SEE ALSO the installed paths of the schema and the README, which must be there. Completing
# "--d" offers --date, --diff and --dry-run, and completing "--" every option of --help; and
# bash-completion finds the completion through XDG_DATA_DIRS.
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
set(help "${out}")
string(REGEX MATCHALL "--[a-z][a-z-]*" options "${out}")
list(REMOVE_DUPLICATES options)
expect_in("${options}" "the tool's --help" --model --out --diff --check --dry-run)

# Wide lines, so that no option is hyphenated; not a terminal, so man prints plain text.
set(ENV{MANWIDTH} 200)
run(man -l "${page}")
set(shown "${out}")

# The sections of the page: a heading is a line of capitals at the left margin.
string(REGEX MATCHALL "\n[A-Z][A-Z ]*\n" headings "\n${shown}")
string(REPLACE "\n" "" headings "${headings}")
set(expected NAME SYNOPSIS DESCRIPTION OPTIONS "MODEL FILE" DIAGNOSTICS "EXIT STATUS" ENVIRONMENT EXAMPLES "SEE ALSO")
if(NOT headings STREQUAL expected)
  message(FATAL_ERROR "the page's sections are\n  ${headings}\nnot\n  ${expected}:\n${shown}")
endif()
# The text of the section `name`, to the next heading, from the line break before its first line.
function(section name)
  string(FIND "${shown}" "\n${name}\n" start)
  string(LENGTH "\n${name}\n" skip)
  math(EXPR start "${start} + ${skip}")
  string(SUBSTRING "${shown}" ${start} -1 text)
  string(REGEX MATCH "\n[A-Z][A-Z ]*\n" next "${text}")
  if(next)
    string(FIND "${text}" "${next}" end)
    string(SUBSTRING "${text}" 0 ${end} text)
  endif()
  set(text "\n${text}" PARENT_SCOPE)
endfunction()

# Each option of --help is an item of OPTIONS once; the page shows no parser leftovers (type names,
# ranges, lists of options excluded), nor does --help.
section(OPTIONS)
foreach(option IN LISTS options)
  string(REGEX MATCHALL "\n       (-[a-z], )?${option}[ \n]" items "${text}")
  list(LENGTH items count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "OPTIONS has ${count} items for ${option}:\n${text}")
  endif()
endforeach()
foreach(leftover "Excludes" "REQUIRED" "UINT" "TEXT" ":{" "in [")
  foreach(where "--help" "the page")
    set(text "${help}")
    if(where STREQUAL "the page")
      set(text "${shown}")
    endif()
    string(FIND "${text}" "${leftover}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "${where} shows the option parser's \"${leftover}\":\n${text}")
    endif()
  endforeach()
endforeach()

# The model file's outline has every key of the installed schema: of the top level, a table, a
# column and an interface.
set(schema_file "${prefix}/share/wrapgen/wrapgen-model.schema.json")
file(READ "${schema_file}" schema)
section("MODEL FILE")
set(model_outline "${text}")
foreach(object "" "$defs;table" "$defs;column" "$defs;interface")
  string(JSON properties GET "${schema}" ${object} properties)
  string(JSON count LENGTH "${properties}")
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON key MEMBER "${properties}" ${i})
    string(REPLACE "$" "[$]" pattern "${key}")
    string(REGEX MATCH "\n       ${pattern}[ \n]" item "${model_outline}")
    if(NOT item)
      message(FATAL_ERROR "MODEL FILE does not describe the key ${key} of ${object}:\n${model_outline}")
    endif()
  endforeach()
endforeach()

section(DIAGNOSTICS)
expect_in("${text}" "the DIAGNOSTICS section" "shop.json:10:47: error: " "wrapgen: error: " "shop.json(10,47): error WG2001: ")

section("EXIT STATUS")
expect_in("${text}" "the EXIT STATUS section" "\n       0  " "\n       1  " "\n       2  " "\n       128+N  ")
section(ENVIRONMENT)
expect_in("${text}" "the ENVIRONMENT section" SOURCE_DATE_EPOCH)
string(FIND "${text}" "Exit status" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "the ENVIRONMENT section holds the exit codes of --help:\n${text}")
endif()
section(EXAMPLES)
expect_in("${text}" "the EXAMPLES section" "$ wrapgen --model shop.json --out gen/ --date 2024-03-05 --diff")

# What SEE ALSO points to is where the installation has it.
section("SEE ALSO")
foreach(file share/wrapgen/wrapgen-model.schema.json share/doc/wrapgen/README.md)
  expect_in("${text}" "the SEE ALSO section" "${file}")
  if(NOT EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "SEE ALSO names ${file}, which the installation lacks")
  endif()
endforeach()

# The layout that the README's install section gives: the documents with the README, whose links
# into docs/ and examples/ hold there, and no examples/ at the top of the prefix.
foreach(file share/doc/wrapgen/CHANGELOG.md share/doc/wrapgen/LICENSE share/doc/wrapgen/docs/model-file.md
             share/doc/wrapgen/docs/flow.svg share/doc/wrapgen/examples/shop.json
             share/doc/wrapgen/examples/library_host.cpp bin/wrapgen include/wrapgen/CodeGenerator.h
             lib/cmake/wrapgen/wrapgenConfig.cmake)
  if(NOT EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "the installation lacks ${file}")
  endif()
endforeach()
if(EXISTS "${prefix}/examples")
  message(FATAL_ERROR "the examples belong in share/doc/wrapgen/examples, not in ${prefix}/examples")
endif()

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
complete("wrapgen --scaffold c")
if(NOT out STREQUAL "classic\ncompilable\n")
  message(FATAL_ERROR "completing --scaffold offers:\n${out}")
endif()
complete("wrapgen --scaffold-framework ''")
if(NOT out STREQUAL "none\nnunit\nxunit\nmstest\n")
  message(FATAL_ERROR "completing --scaffold-framework offers:\n${out}")
endif()

# bash-completion (2.11 looks in XDG_DATA_DIRS, not beside the tool) loads the completion of a
# custom prefix once the prefix's share/ is in XDG_DATA_DIRS, as the README says.
set(loader /usr/share/bash-completion/bash_completion)
if(NOT EXISTS "${loader}")
  message(FATAL_ERROR "${loader} is missing: scripts/install-deps.sh installs bash-completion")
endif()
run("${CMAKE_COMMAND}" -E env "XDG_DATA_DIRS=${prefix}/share:/usr/local/share:/usr/share"
    "BASH_COMPLETION_USER_DIR=${WORK}/no-user-completions"
    bash --norc --noprofile -c "source '${loader}'
    _completion_loader wrapgen
    COMP_WORDS=(wrapgen --scaffold c)
    COMP_CWORD=2
    _wrapgen
    printf '%s\\n' \"\$(complete -p wrapgen)\" \"\${COMPREPLY[@]}\"")
if(NOT out STREQUAL "complete -F _wrapgen wrapgen\nclassic\ncompilable\n")
  message(FATAL_ERROR "bash-completion did not load the completion from ${prefix}/share:\n${out}")
endif()
