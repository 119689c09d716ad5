# Read by cpack before it writes each package (CPACK_PROJECT_CONFIG_FILE).
if(CPACK_BUILD_SANITIZED)
  message(FATAL_ERROR "this build has the sanitizers on (STRIP_SANITIZE=ON), and its programs need their run-time "
                      "libraries: make the package from a Release build without them:\n"
                      "  cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release && "
                      "cmake --build build-release -j --target package")
endif()
# The .deb installs into /usr, and artc(1) names the format notes there. The
# .tar.gz is one folder (bin/, share/) to unpack anywhere: artc finds its kits
# beside its own folder, and artc(1) names the notes within the folder
# (STRIP_INSTALL_RELOCATABLE, read by the install step in tools/).
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_SET_DESTDIR ON)
  set(CPACK_INSTALL_PREFIX /usr)
  unset(ENV{STRIP_INSTALL_RELOCATABLE})
else()
  set(CPACK_SET_DESTDIR OFF)
  set(CPACK_PACKAGING_INSTALL_PREFIX "/")
  set(ENV{STRIP_INSTALL_RELOCATABLE} 1)
endif()
