# Compiler settings of the browser build (em++ through emcmake), set before
# any target is made.

# Small code unless a build type is asked for.
if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE MinSizeRel)
endif()

# The modelled PC ends a program by throwing through it; emscripten leaves
# exception catching off unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# memset and memcpy as the WebAssembly bulk memory instructions: the start
# clears the modelled PC's memory and the kit's block at native speed, even
# before the browser's optimizing compiler has run.
add_compile_options(-mbulk-memory)
add_link_options(-mbulk-memory)

# Emscripten's JavaScript optimizer needs the acorn parser. Debian installs it
# in its own Node.js module folder, which a Node.js from elsewhere does not
# search: then every link runs with NODE_PATH naming that folder.
find_program(STRIP_NODE NAMES node nodejs REQUIRED)
execute_process(COMMAND ${STRIP_NODE} -e "require('acorn')" RESULT_VARIABLE acorn_missing OUTPUT_QUIET ERROR_QUIET)
if(acorn_missing)
  foreach(folder /usr/share/nodejs /usr/lib/nodejs)
    if(EXISTS ${folder}/acorn)
      set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${folder})
      message(STATUS "emscripten's optimizer finds acorn with NODE_PATH=${folder}")
      break()
    endif()
  endforeach()
endif()

# Build-time tools (the art compiler, the font step) run under Node.js.
# emcmake may name it with an option that this Node.js no longer takes
# (--experimental-wasm-threads): then it is plain node.
if(CMAKE_CROSSCOMPILING_EMULATOR)
  execute_process(COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} -e "" RESULT_VARIABLE emulator_failed OUTPUT_QUIET ERROR_QUIET)
endif()
if(NOT CMAKE_CROSSCOMPILING_EMULATOR OR emulator_failed)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${STRIP_NODE})
endif()

# emscripten points the install prefix at its own system folder; the kit
# page belongs where the host's tools look for it.
if(CMAKE_INSTALL_PREFIX MATCHES "/emscripten/.*sysroot")
  set(CMAKE_INSTALL_PREFIX /usr/local CACHE PATH "Install path prefix" FORCE)
endif()
