# The kit page in the host build. Where emscripten is installed, the host
# build configures and builds the browser build (web/) in a tree of its own,
# STRIP_WEB_BUILD_DIR (<build>/browser unless named), and copies its kit page
# into the build's kit folder beside terminal-kit and KIT.COM, where the build
# tree's artc finds it and from where it is installed (with the maker page,
# which holds this build's KIT.COM). That one tree also serves the browser
# tests (tests/web/run-web-tests reads its place from this
# build's cache) and the package; another host tree, such as the package
# test's Release tree, may name it too, so as not to build it again.
# The browser build depends on no host build option: sanitizers and build
# types stay in the host tree.
find_program(STRIP_EMCMAKE emcmake)
find_program(STRIP_EMXX em++)
option(STRIP_BUILD_WEB "Build the browser build, and its kit page for artc make, where emscripten is installed" ON)
set(STRIP_WEB_BUILD_DIR ${CMAKE_BINARY_DIR}/browser CACHE PATH "The browser build's tree, which the host build configures and builds")

# What artc says where the page kit is missing depends on why this build has
# none (tools/art/make_program.h, KitBuild).
if(NOT STRIP_BUILD_WEB)
  message(STATUS "STRIP_BUILD_WEB is off: no browser build and no kit page")
  target_compile_definitions(strip_art_make PRIVATE STRIP_WEB_KIT=SwitchedOff)
  return()
endif()
if(NOT STRIP_EMCMAKE OR NOT STRIP_EMXX)
  message(STATUS "emscripten (emcmake, em++) not found: no browser build and no kit page (Debian emscripten)")
  target_compile_definitions(strip_art_make PRIVATE STRIP_WEB_KIT=NoToolchain)
  return()
endif()
message(STATUS "The browser build and the kit page: ${STRIP_WEB_BUILD_DIR}")

include(ExternalProject)
# With a Makefile generator the build step is the outer make's own $(MAKE),
# which shares its job slots; any other generator drives the tree with
# cmake --build.
set(web_build_command)
if(NOT CMAKE_GENERATOR MATCHES "Makefiles")
  set(web_build_command BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR>)
endif()
# The maker page holds KIT.COM where this build makes it (STRIP_KIT_COM of
# the browser build), so KIT.COM is made first.
set(web_kit_com "")
set(web_kit_depends)
if(TARGET kit_com)
  get_target_property(web_kit_com kit_com COM_FILE)
  set(web_kit_depends DEPENDS kit_com)
endif()
ExternalProject_Add(web_kit
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${STRIP_WEB_BUILD_DIR}
  PREFIX ${CMAKE_BINARY_DIR}/web-kit
  ${web_kit_depends}
  CONFIGURE_COMMAND ${STRIP_EMCMAKE} ${CMAKE_COMMAND} -S <SOURCE_DIR> -B <BINARY_DIR> -G ${CMAKE_GENERATOR}
          -DSTRIP_KIT_COM=${web_kit_com}
  ${web_build_command}
  INSTALL_COMMAND ${CMAKE_COMMAND} -E copy_if_different <BINARY_DIR>/kit/page.html ${STRIP_BUILD_KIT_DIR}/page.html
  BUILD_ALWAYS ON
  USES_TERMINAL_CONFIGURE ON
  USES_TERMINAL_BUILD ON)
target_compile_definitions(strip_art_make PRIVATE STRIP_WEB_KIT=Made)
# The maker page beside it.
install(FILES ${STRIP_BUILD_KIT_DIR}/page.html ${STRIP_WEB_BUILD_DIR}/web/make.html DESTINATION ${STRIP_KIT_INSTALL_DIR})
