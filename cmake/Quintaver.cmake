# Helpers shared by the folders' build files.

# qv_add_library(<name> [DEPS <targets...>] [SUBDIRS <dirs...>])
# Builds a static library from every .cpp file of the calling folder (and of
# the named sub-folders). Its include root is src/, so headers are included
# as "util/ErrorLog.h".
function(qv_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SUBDIRS" ${ARGN})
  set(globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(sub IN LISTS ARG_SUBDIRS)
    list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# qv_add_tests(<name> DEPS <targets...>)
# Builds one test executable from every .cpp file of the calling folder,
# linked with the shared test support (which supplies main), and registers
# each of its tests with CTest.
function(qv_add_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} qv_test_support)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60)
endfunction()

# qv_add_display_test(<target> SCREEN <WxH> SUPPRESSIONS <file> [TIMEOUT <s>]
#                     [ENVIRONMENT <var=value...>])
# Registers a test executable that draws for real as one CTest entry: it runs
# under its own Xvfb screen of that size with Mesa's software renderer when
# xvfb-run is installed (its tests skip, saying so, where no X server can be
# reached), with the leak suppressions of the display libraries.
function(qv_add_display_test target)
  cmake_parse_arguments(ARG "" "SCREEN;SUPPRESSIONS;TIMEOUT" "ENVIRONMENT" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  find_program(QV_XVFB_RUN xvfb-run)
  if(QV_XVFB_RUN)
    add_test(NAME ${target}
             COMMAND ${QV_XVFB_RUN} -a -s "-screen 0 ${ARG_SCREEN}x24 -noreset" $<TARGET_FILE:${target}>)
  else()
    add_test(NAME ${target} COMMAND ${target})
  endif()
  list(APPEND ARG_ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1" "LSAN_OPTIONS=suppressions=${ARG_SUPPRESSIONS}")
  set_tests_properties(${target} PROPERTIES
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    ENVIRONMENT "${ARG_ENVIRONMENT}"
    TIMEOUT ${ARG_TIMEOUT})
endfunction()
