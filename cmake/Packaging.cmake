# Installation layout and the Debian package (cpack -G DEB, or
# "./run.sh package"). Included at the end of the top-level CMakeLists.txt,
# when every target exists.
#
# The programs, the service library and the help manuals live together in
# one folder, /usr/lib/talomascan, in the same layout as build/bin, because
# the application finds its helper programs, the service library and the
# manual beside its own executable (read through /proc/self/exe, which
# resolves the /usr/bin symlinks).

include(GNUInstallDirs)
set(TALOMA_PROGRAM_DIR lib/talomascan)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Every target of a folder and its sub-folders, for the targets other parts of the tree add
# under names of their own choosing.
function(taloma_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    taloma_collect_targets(${sub} sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(taloma_output_name target out)
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# The programs: the application, the command-line tools, the recognition
# program and, where the tree builds it, the upgrade program.
set(TALOMA_INSTALLED_PROGRAMS TalomaScan taloma-scan taloma-img RiDOD)
# The service library the application loads by name (libZTVersion.so), and
# the upgrade program, under whatever target name builds them.
# Only the shipped tree counts: the tests build stand-in service libraries.
set(TALOMA_SERVICE_LIBRARY_TARGETS)
taloma_collect_targets(${CMAKE_SOURCE_DIR}/src src_targets)
taloma_collect_targets(${CMAKE_SOURCE_DIR}/tools tool_targets)
set(all_targets ${src_targets} ${tool_targets})
foreach(target ${all_targets})
  get_target_property(type ${target} TYPE)
  taloma_output_name(${target} name)
  if(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
    if(name STREQUAL "ZTVersion" OR target MATCHES "^(ZTVersion|xmversion|taloma_service)$")
      list(APPEND TALOMA_SERVICE_LIBRARY_TARGETS ${target})
    endif()
  elseif(type STREQUAL "EXECUTABLE" AND name STREQUAL "XMUpgradeApp")
    list(APPEND TALOMA_INSTALLED_PROGRAMS ${target})
  endif()
endforeach()
list(REMOVE_DUPLICATES TALOMA_INSTALLED_PROGRAMS)

foreach(target ${TALOMA_INSTALLED_PROGRAMS})
  if(TARGET ${target})
    install(TARGETS ${target} RUNTIME DESTINATION ${TALOMA_PROGRAM_DIR})
    # A program linked against the service library finds it beside itself.
    get_target_property(links ${target} LINK_LIBRARIES)
    foreach(library ${TALOMA_SERVICE_LIBRARY_TARGETS})
      if(library IN_LIST links)
        set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
      endif()
    endforeach()
  endif()
endforeach()
# The application opens the library by its plain name, so the name link
# (when the library is versioned) is installed too.
foreach(target ${TALOMA_SERVICE_LIBRARY_TARGETS})
  install(TARGETS ${target}
    LIBRARY DESTINATION ${TALOMA_PROGRAM_DIR}
    RUNTIME DESTINATION ${TALOMA_PROGRAM_DIR})
endforeach()
# The package test makes the package, so it needs whatever the package holds.
if(TARGET tst_debianpackage)
  add_dependencies(tst_debianpackage ${TALOMA_INSTALLED_PROGRAMS} ${TALOMA_SERVICE_LIBRARY_TARGETS})
endif()
message(STATUS "Installed programs: ${TALOMA_INSTALLED_PROGRAMS}; service library: ${TALOMA_SERVICE_LIBRARY_TARGETS}")

# The help manuals, keeping their place relative to the programs.
get_property(help_manuals GLOBAL PROPERTY TALOMA_HELP_MANUALS)
foreach(manual ${help_manuals})
  file(RELATIVE_PATH relative ${CMAKE_RUNTIME_OUTPUT_DIRECTORY} ${manual})
  get_filename_component(subdir ${relative} DIRECTORY)
  install(FILES ${manual} DESTINATION ${TALOMA_PROGRAM_DIR}/${subdir})
endforeach()

# Commands on the search path: symlinks into the program folder.
set(TALOMA_COMMANDS TalomaScan taloma-scan taloma-img)
set(links_dir ${CMAKE_BINARY_DIR}/package/bin)
file(MAKE_DIRECTORY ${links_dir})
foreach(command ${TALOMA_COMMANDS})
  file(CREATE_LINK ../${TALOMA_PROGRAM_DIR}/${command} ${links_dir}/${command} SYMBOLIC)
  install(FILES ${links_dir}/${command} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()

# Manual pages, compressed as Debian wants them (no name or time stamp, so
# the package is reproducible).
find_program(GZIP_PROGRAM gzip REQUIRED)
set(TALOMA_MAN_PAGES)
foreach(command ${TALOMA_COMMANDS})
  set(source ${CMAKE_SOURCE_DIR}/docs/man/${command}.1)
  set(packed ${CMAKE_BINARY_DIR}/package/man/${command}.1.gz)
  add_custom_command(OUTPUT ${packed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/package/man
    COMMAND ${GZIP_PROGRAM} -9nc ${source} > ${packed}
    DEPENDS ${source}
    VERBATIM)
  list(APPEND TALOMA_MAN_PAGES ${packed})
endforeach()
set(changelog ${CMAKE_BINARY_DIR}/package/changelog.Debian.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND ${GZIP_PROGRAM} -9nc ${CMAKE_SOURCE_DIR}/packaging/debian/changelog.Debian > ${changelog}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/debian/changelog.Debian
  VERBATIM)
add_custom_target(taloma_package_docs ALL DEPENDS ${TALOMA_MAN_PAGES} ${changelog})
install(FILES ${TALOMA_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/debian/copyright ${changelog}
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/talomascan)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME talomascan)
set(CPACK_PACKAGE_VENDOR "TalomaScan developers")
set(CPACK_PACKAGE_CONTACT "TalomaScan maintainers <maintainers@users.noreply.c-seed-3a49ac65.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# A Debian revision: the package is made apart from the sources (and its
# changelog is changelog.Debian.gz); packaging/debian/changelog.Debian names it.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "document scanning application")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${CMAKE_SOURCE_DIR}/packaging/debian/description.txt)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Relative to the package's staging folder: the service library is private.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${TALOMA_PROGRAM_DIR})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, tesseract-ocr-eng, tesseract-ocr-chi-sim")
# Network scanners, and pkexec, through which the upgrade program asks for
# the rights to install (Debian 12 split policykit-1 into polkitd and pkexec).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "sane-airscan, pkexec")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "sane-utils")
include(CPack)
