# Helpers shared by the folders' build files.

# The CTest cost of a display test entry (see qv_add_display_test); tests
# without a cost count 0, and CTest runs higher costs first.
set(QV_DISPLAY_TEST_COST 1000)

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
  add_library(${name} STATIC)
  qv_unity_sources(${name} ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# qv_unity_sources(<target> <sources...>)
# Adds the sources to a library or test executable in QV_UNITY_BATCHES
# batches: each batch is one generated source that includes its sources, so
# that the compiler reads GoogleTest's, the standard library's and the game's
# headers once per batch instead of once per file. A source's batch follows from its
# file name alone (a hash of it), so adding or removing a file never moves
# another into a different batch. The generated sources name the real ones
# relative to themselves, so a clone elsewhere compiles the same text and
# shares the compiler cache. The file names that __FILE__ gives in an
# included source (assertions and exceptions name them) are mapped back to
# the source tree's, as those of a source compiled alone are.
#
# The sources of a batch share one translation unit: names at file scope
# (in anonymous namespaces too) must not clash with another file's, and a
# macro a file defines is seen by the files after it. A source that cannot
# share a batch says so in a line of its own starting with
# "// Compiled alone:" (followed by why) and is compiled by itself, as every
# source is with -DQV_UNITY=OFF.
function(qv_unity_sources target)
  if(NOT QV_UNITY)
    target_sources(${target} PRIVATE ${ARGN})
    return()
  endif()
  set(alone)
  foreach(batch RANGE 1 ${QV_UNITY_BATCHES})
    set(content_${batch} "")
  endforeach()
  set(sources ${ARGN})
  list(SORT sources)
  foreach(source IN LISTS sources)
    get_filename_component(source ${source} ABSOLUTE)
    file(STRINGS ${source} marker REGEX "^// Compiled alone:" LIMIT_COUNT 1)
    if(marker)
      list(APPEND alone ${source})
      continue()
    endif()
    get_filename_component(name ${source} NAME)
    string(MD5 hash "${name}")
    string(SUBSTRING "${hash}" 0 6 hash)
    math(EXPR batch "0x${hash} % ${QV_UNITY_BATCHES} + 1")
    file(RELATIVE_PATH relative ${CMAKE_CURRENT_BINARY_DIR}/unity ${source})
    string(APPEND content_${batch} "#include \"${relative}\"\n")
  endforeach()
  set(units)
  foreach(batch RANGE 1 ${QV_UNITY_BATCHES})
    if(content_${batch} STREQUAL "")
      continue()
    endif()
    set(unit ${CMAKE_CURRENT_BINARY_DIR}/unity/${target}_${batch}.cpp)
    file(GENERATE OUTPUT ${unit} CONTENT "// Made by qv_unity_sources for ${target}.\n${content_${batch}}")
    list(APPEND units ${unit})
  endforeach()
  # The compiler names an included source by the batch's folder as the
  # command line spells it (relative to the build folder where the compiler
  # cache rewrites it, absolute where not), then the include's own
  # "../" path to the source tree.
  set(unity_dir ${CMAKE_CURRENT_BINARY_DIR}/unity)
  file(RELATIVE_PATH unity_from_build ${CMAKE_BINARY_DIR} ${unity_dir})
  file(RELATIVE_PATH source_from_unity ${unity_dir} ${CMAKE_SOURCE_DIR})
  string(REGEX REPLACE "/+$" "" source_from_unity "${source_from_unity}")
  set(options -fmacro-prefix-map=${unity_dir}/${source_from_unity}/=
              -fmacro-prefix-map=${unity_from_build}/${source_from_unity}/=)
  # The compiler warns of anonymous-namespace types used by test classes in
  # included files, which is right for headers; the sources a batch
  # includes are main files all the same.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND options -Wno-subobject-linkage)
  endif()
  set_source_files_properties(${units} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS "${options}")
  target_sources(${target} PRIVATE ${units} ${alone})
endfunction()

# qv_add_tests(<name> DEPS <targets...>)
# Builds one test executable from every .cpp file of the calling folder
# (in unity batches, see qv_unity_sources), linked with the shared test
# support (which supplies main), and registers each of its tests with CTest.
function(qv_add_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name})
  qv_unity_sources(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} qv_test_support)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60)
endfunction()

# qv_add_display_test(<target> SCREEN <WxH> SUPPRESSIONS <file> [TIMEOUT <s>]
#                     [ENVIRONMENT <var=value...>])
# Registers a test executable that draws for real as one CTest entry: it runs
# under its own Xvfb screen of that size with Mesa's software renderer when
# Xvfb is installed (scripts/with-xvfb; its tests skip, saying so, where no X
# server can be reached), with the leak suppressions of the display libraries. Display
# entries are the longest of the suite (the match run above all), so they
# carry a high cost: CTest starts them first, and a fresh build, which has no
# timings of an earlier run, does not end with one of them running alone.
function(qv_add_display_test target)
  cmake_parse_arguments(ARG "" "SCREEN;SUPPRESSIONS;TIMEOUT" "ENVIRONMENT" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  find_program(QV_XVFB Xvfb)
  if(QV_XVFB)
    add_test(NAME ${target}
             COMMAND ${CMAKE_SOURCE_DIR}/scripts/with-xvfb -s "-screen 0 ${ARG_SCREEN}x24 -noreset" $<TARGET_FILE:${target}>)
  else()
    add_test(NAME ${target} COMMAND ${target})
  endif()
  list(APPEND ARG_ENVIRONMENT "LIBGL_ALWAYS_SOFTWARE=1" "LSAN_OPTIONS=suppressions=${ARG_SUPPRESSIONS}")
  set_tests_properties(${target} PROPERTIES
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    ENVIRONMENT "${ARG_ENVIRONMENT}"
    TIMEOUT ${ARG_TIMEOUT}
    COST ${QV_DISPLAY_TEST_COST})
endfunction()
