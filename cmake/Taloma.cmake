# Helpers shared by every module's CMakeLists.txt.

# taloma_add_library(NAME SOURCES... [DEPS targets...] [PRIVATE_DEPS targets...])
# One static library per module. The module's root folder holds its public
# headers and is its only public include folder, so callers write
# #include "XMBase.h". Feature sub-folders hold the module's internals: they
# are include folders of the module's own target only, so a higher module
# cannot reach them (nor the third-party headers they pull in).
# A test or tool that must see internals says so by linking NAME_internals,
# an interface target that adds the sub-folders (and NAME itself). A module
# whose internal headers include a third-party library adds that library's
# include folder to NAME_internals in its own CMakeLists.txt.
# A module with no compiled sources yet is an interface library, so callers
# can link it.
function(taloma_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  set(compiled ${ARG_SOURCES})
  list(FILTER compiled INCLUDE REGEX "\\.(cpp|c)$")
  file(GLOB subdirs LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  set(internal_includes)
  foreach(dir ${subdirs})
    if(IS_DIRECTORY ${dir})
      list(APPEND internal_includes ${dir})
    endif()
  endforeach()
  if(NOT compiled)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_include_directories(${name} PRIVATE ${internal_includes})
    if(ARG_DEPS)
      target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    endif()
    if(ARG_PRIVATE_DEPS)
      target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_DEPS})
    endif()
  endif()
  add_library(${name}_internals INTERFACE)
  target_include_directories(${name}_internals INTERFACE ${internal_includes})
  target_link_libraries(${name}_internals INTERFACE ${name})
endfunction()

# taloma_add_qtest(NAME SOURCES... [LIBS targets...] [LABELS ...] [TIMEOUT s])
# A Qt Test program run by CTest headless. Each test program makes its own
# temporary HOME and XDG folders (see tests/support/TestMain.h), so no test
# touches a real user's settings.
function(taloma_add_qtest name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE taloma_testsupport ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TALOMA_BIN_DIR=${CMAKE_BINARY_DIR}/bin;TALOMA_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()

# Adds every sub-folder of the current folder that has a CMakeLists.txt, so a
# new feature folder needs no edit of its parent.
function(taloma_add_subdirectories)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# The sources (.cpp, .h, .ui, .qrc) of a module folder and its feature sub-folders.
function(taloma_glob_sources out)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  set(${out} ${found} PARENT_SCOPE)
endfunction()
