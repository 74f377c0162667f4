# SPDX-License-Identifier: GPL-3.0-or-later
# The WebAssembly build (preset "web"): the engine, the in-memory form, the files core and
# corvane-cli's library, compiled with emscripten for the page and web/corvane-cli.mjs.

# Emscripten keeps its system libraries in a cache; this one is kept in the build
# folder, and its JavaScript optimiser finds Debian's acorn whichever node is on PATH. The preset
# sets both for the configure step; every compile and link gets them here.
set(CORVANE_EM_CACHE "${PROJECT_BINARY_DIR}/emcache" CACHE PATH "emscripten's cache of system libraries")
set(corvane_em_env ${CMAKE_COMMAND} -E env EM_CACHE=${CORVANE_EM_CACHE} EM_FROZEN_CACHE= NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_COMPILER_LAUNCHER ${corvane_em_env})
set(CMAKE_CXX_LINKER_LAUNCHER ${corvane_em_env})

# Header-only libraries from Debian. The toolchain looks inside its own system root only, and
# /usr/include as a whole would put the host's C library before emscripten's: each is seen through
# a link to its own folder.
set(corvane_debian_headers ${PROJECT_BINARY_DIR}/debian-headers)
file(MAKE_DIRECTORY ${corvane_debian_headers})
foreach(folder CLI nlohmann fmt)
  if(NOT IS_DIRECTORY /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder} is missing: scripts/setup.sh installs the packages of scripts/deps.txt")
  endif()
  file(CREATE_LINK /usr/include/${folder} ${corvane_debian_headers}/${folder} SYMBOLIC)
endforeach()
foreach(target CLI11::CLI11 nlohmann_json::nlohmann_json fmt::fmt-header-only)
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${corvane_debian_headers})
endforeach()
set_target_properties(fmt::fmt-header-only PROPERTIES INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)

# Built without threads: a batch computes its cases on the one there is.
add_library(Threads::Threads INTERFACE IMPORTED)

add_compile_options("SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/libcxx-compat.h")

# Exceptions are the program's way of ending a command on a fault: WebAssembly's own.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
