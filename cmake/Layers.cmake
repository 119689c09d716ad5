# The engine's layers as build targets. Every file includes by the path from
# the project's top folder ("console/screen.h"), but a layer's sources see
# only the folders of its own layer and those below it: each layer gets an
# include root of its own in the build tree that links just those folders.
# An upward include (the console including a viewer header) then fails to
# build with "No such file or directory".
#
#   strip_layer_root(<target> <folder>...)
#
# makes <build>/layers/<target>/ with a link to each <folder> of the project
# and puts it on <target>'s include path, PUBLIC, so that the layers above
# see it too. The root's path is kept in the target's STRIP_LAYER_ROOT.
#
#   strip_compile_again(<prefix> OPTIONS <option>... TARGETS <target>...)
#
# compiles the sources of each <target> once more, into the object library
# <prefix>_<target>_objects, from the target's own include roots and with
# the <option>s alone: none of the folder's options (the sanitizers among
# them) reach it. <prefix>_OBJECTS in the caller's scope lists the objects
# ($<TARGET_OBJECTS:...>, in the order of the targets) and
# <prefix>_LIBRARIES the object libraries. The DOS build, the terminal kit
# and the freestanding check take the layers this way.
#
#   strip_freestanding_check(<name> <target>...)
#
# compiles the sources of each <target> once more as the 16-bit DOS build
# will take them: freestanding, with no exceptions, RTTI or thread-safe
# statics, and from the same include roots. Nothing links the objects;
# <name> builds them all.

function(strip_layer_root target)
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  file(MAKE_DIRECTORY ${root})
  foreach(folder ${ARGN})
    if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${folder})
      message(FATAL_ERROR "strip_layer_root(${target}): no folder ${folder}")
    endif()
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
  set_target_properties(${target} PROPERTIES STRIP_LAYER_ROOT ${root})
endfunction()

set(STRIP_FREESTANDING_OPTIONS -ffreestanding -fno-exceptions -fno-rtti -fno-threadsafe-statics)

function(strip_compile_again prefix)
  cmake_parse_arguments(AGAIN "" "" "OPTIONS;TARGETS" ${ARGN})
  set(objects "")
  set(libraries "")
  foreach(target ${AGAIN_TARGETS})
    get_target_property(sources ${target} SOURCES)
    get_target_property(folder ${target} SOURCE_DIR)
    set(paths "")
    foreach(source ${sources})
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder} OUTPUT_VARIABLE path)
      list(APPEND paths ${path})
    endforeach()
    set(library ${prefix}_${target}_objects)
    add_library(${library} OBJECT ${paths})
    target_include_directories(${library} PRIVATE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
    set_target_properties(${library} PROPERTIES COMPILE_OPTIONS "${AGAIN_OPTIONS}")
    # Sources the target generates (page records) are made first.
    add_dependencies(${library} ${target})
    list(APPEND objects $<TARGET_OBJECTS:${library}>)
    list(APPEND libraries ${library})
  endforeach()
  set(${prefix}_OBJECTS ${objects} PARENT_SCOPE)
  set(${prefix}_LIBRARIES ${libraries} PARENT_SCOPE)
endfunction()

function(strip_freestanding_check name)
  strip_compile_again(${name} OPTIONS -Wall -Wextra -Wpedantic ${STRIP_FREESTANDING_OPTIONS} TARGETS ${ARGN})
  add_custom_target(${name} ALL DEPENDS ${${name}_LIBRARIES})
endfunction()
