# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the source that tells the program which module it may load (files/checkedmodule.h): the
# size and SHA-256 of the module as built and as `strip` leaves it when installed stripped (the
# package), as the vector VARIABLE in NAMESPACE.
#   cmake -D MODULE=FILE|"" -D STRIP=PROGRAM -D VARIABLE=NAME -D NAMESPACE=NS -D OUTPUT=FILE -P moduleprints.cmake
set(prints "")
if(MODULE)
  set(stripped "${OUTPUT}.stripped.so")
  file(COPY_FILE "${MODULE}" "${stripped}")
  execute_process(COMMAND "${STRIP}" "${stripped}" COMMAND_ERROR_IS_FATAL ANY)
  foreach(file "${MODULE}" "${stripped}")
    file(SIZE "${file}" size)
    file(SHA256 "${file}" digest)
    string(APPEND prints "    {${size}u, \"${digest}\"},\n")
  endforeach()
  file(REMOVE "${stripped}")
endif()
string(CONCAT text "// Made by moduleprints.cmake at build time.\n#include \"files/checkedmodule.h\"\n\n"
       "namespace ${NAMESPACE} {\n\nextern const std::vector<corvane::ModulePrint> ${VARIABLE};\n"
       "const std::vector<corvane::ModulePrint> ${VARIABLE} = {\n${prints}};\n\n}\n")
# Rewritten only when it changes, so that an unchanged module relinks nothing.
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
