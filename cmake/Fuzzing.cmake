# libFuzzer targets. With clang as the compiler a fuzz target is an ordinary
# executable built with -fsanitize=fuzzer; with another compiler, when clang
# and its fuzzer runtime are installed, it is built with clang on the side.
# Where neither works the target is left out with a status message, and the
# caller's replay driver (built with the project's compiler) still runs.
#
#   strip_add_fuzzer(NAME <name> SOURCES <files...> [LIBS <-lx...>] [ARGS <test arguments...>])
#
# builds <name> from SOURCES (paths relative to the calling folder or
# absolute; headers are found from the project's top folder) and adds the
# CTest test <name> that runs it with ARGS (for example -runs=100000 and a
# corpus folder). STRIP_LIBFUZZER is TRUE when libFuzzer targets can be built.

find_program(STRIP_CLANGXX NAMES clang++ clang++-14)

if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(STRIP_LIBFUZZER TRUE)
elseif(STRIP_CLANGXX)
  set(probe_dir ${CMAKE_BINARY_DIR}/fuzzer_probe)
  file(WRITE ${probe_dir}/probe.cpp
    "#include <cstdint>\n#include <cstddef>\nextern \"C\" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }\n")
  execute_process(
    COMMAND ${STRIP_CLANGXX} -fsanitize=fuzzer ${probe_dir}/probe.cpp -o ${probe_dir}/probe
    RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_QUIET)
  if(probe_result EQUAL 0)
    set(STRIP_LIBFUZZER TRUE)
  else()
    set(STRIP_LIBFUZZER FALSE)
  endif()
else()
  set(STRIP_LIBFUZZER FALSE)
endif()
if(NOT STRIP_LIBFUZZER)
  message(STATUS "libFuzzer not available: fuzz targets run through their replay drivers only")
endif()

function(strip_add_fuzzer)
  cmake_parse_arguments(FUZZ "" "NAME" "SOURCES;LIBS;ARGS" ${ARGN})
  if(NOT STRIP_LIBFUZZER)
    return()
  endif()
  set(sources "")
  foreach(source ${FUZZ_SOURCES})
    get_filename_component(absolute ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND sources ${absolute})
  endforeach()
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_executable(${FUZZ_NAME} ${sources})
    target_include_directories(${FUZZ_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(${FUZZ_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${FUZZ_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${FUZZ_NAME} PRIVATE ${FUZZ_LIBS})
    set(binary $<TARGET_FILE:${FUZZ_NAME}>)
  else()
    set(binary ${CMAKE_CURRENT_BINARY_DIR}/${FUZZ_NAME})
    add_custom_command(OUTPUT ${binary}
      COMMAND ${STRIP_CLANGXX} -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined
              -I${PROJECT_SOURCE_DIR} ${sources} ${FUZZ_LIBS} -o ${binary}
      DEPENDS ${sources}
      IMPLICIT_DEPENDS CXX ${sources}
      COMMENT "Building the libFuzzer target ${FUZZ_NAME} with clang")
    add_custom_target(${FUZZ_NAME}_build ALL DEPENDS ${binary})
  endif()
  add_test(NAME ${FUZZ_NAME} COMMAND ${binary} ${FUZZ_ARGS})
endfunction()
