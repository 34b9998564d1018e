# docs/command-line.md quotes the tool's --help whole, between the lines "<!-- wrapgen --help -->"
# and "<!-- end of wrapgen --help -->" (inside a text block): the help text is the reference of the
# options and exit codes, and the page must show what the tool prints. WRAPGEN is the tool.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/support/ScriptSupport.cmake")
require_variables(WRAPGEN DOC)

execute_process(COMMAND ${WRAPGEN} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "wrapgen --help exited with ${status}")
endif()
string(REPLACE "\r\n" "\n" help "${help}")
file(READ "${DOC}" doc)
string(REGEX MATCH "<!-- wrapgen --help -->\n```text\n(.*)```\n<!-- end of wrapgen --help -->" block "${doc}")
if(NOT block)
  message(FATAL_ERROR "${DOC} has no block of wrapgen --help between its markers")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL help)
  file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/help.txt" "${help}")
  message(FATAL_ERROR "${DOC} does not quote wrapgen --help as the tool prints it; it prints:\n${help}")
endif()
