# The package: cmake --build <build> --target package writes a .tar.gz and a
# .deb of what cmake --install puts in place: the viewers, artc and artpng,
# their man pages, the format notes and the kits artc make copies
# (terminal-kit, KIT.COM and the kit page, as far as this build makes them).
# Made from a build without sanitizers (Release), since a sanitizer build's
# programs need the sanitizer runtimes: a sanitizer build refuses it.
#   cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release && cmake --build build-release -j --target package
set(CPACK_PACKAGE_NAME strip-viewers)
set(CPACK_PACKAGE_VERSION ${ART_TOOLS_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text-mode art viewers, and tools that make programs of text-mode art")
set(CPACK_PACKAGE_DESCRIPTION "strip280 and strip240 show and pan wide text-mode art in a terminal. artc \
converts art between page sources, .ANS, .BIN and .XB, and makes a terminal program, a DOS .COM file and a \
one-file web page of any art with no compiler; artpng draws pictures of it.")
set(CPACK_PACKAGE_CONTACT "strip viewers <strip-viewers@localhost>")
set(CPACK_GENERATOR TGZ DEB)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The pictures' font is built into artpng (and the kit page): nothing but
# the shared libraries is needed at run time.
find_program(STRIP_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(STRIP_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, zlib1g")
endif()
set(CPACK_BUILD_SANITIZED ${STRIP_SANITIZE})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackagingRun.cmake)

set(missing_kits)
if(NOT TARGET kit_com)
  list(APPEND missing_kits KIT.COM)
endif()
if(NOT TARGET web_kit)
  list(APPEND missing_kits page.html)
endif()
if(missing_kits)
  list(JOIN missing_kits " and " missing_kits)
  message(STATUS "The package of this build holds no ${missing_kits}")
endif()
include(CPack)
