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
#   strip_freestanding_check(<name> <target>...)
#
# compiles the sources of each <target> once more as the 16-bit DOS build
# will take them: freestanding, with no exceptions, RTTI or thread-safe
# statics, and from the same include roots. Nothing links the objects.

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

function(strip_freestanding_check name)
  set(sources "")
  set(roots "")
  foreach(target ${ARGN})
    get_target_property(target_sources ${target} SOURCES)
    list(APPEND sources ${target_sources})
    list(APPEND roots $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
  endforeach()
  add_library(${name} OBJECT ${sources})
  target_include_directories(${name} PRIVATE ${roots})
  target_compile_options(${name} PRIVATE ${STRIP_FREESTANDING_OPTIONS})
  foreach(target ${ARGN})
    add_dependencies(${name} ${target})
  endforeach()
endfunction()
