# The sources of a folder and of its family subfolders. Every subfolder holding
# sources must be listed, and every listed one must exist: a module never drops
# out of the build unnoticed.
function(vt_collect_sources out)
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(sub ${ARGN})
    if(NOT IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${sub})
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}: the listed folder '${sub}' does not exist")
    endif()
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp)
  endforeach()
  file(GLOB_RECURSE all_sources LIST_DIRECTORIES false RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*/*.cpp)
  foreach(source ${all_sources})
    get_filename_component(folder ${source} DIRECTORY)
    if(NOT folder IN_LIST ARGN AND NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt)
      string(REGEX MATCH "^[^/]+" top ${folder})
      if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${top}/CMakeLists.txt)
        message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}: '${source}' lies in a folder the build does not list")
      endif()
    endif()
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# One library target per layer: every .cpp directly in the folder and in its
# listed family subfolders belongs to it, so adding a module needs no list edits.
function(vt_add_library target)
  cmake_parse_arguments(ARG "" "" "SUBDIRS;DEPS;PRIVATE_DEPS" ${ARGN})
  vt_collect_sources(sources ${ARG_SUBDIRS})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  vt_warnings(${target})
  set_property(GLOBAL APPEND PROPERTY VT_LIBRARIES ${target})
endfunction()

# Adds each listed layer folder; a listed folder that is missing is an error.
function(vt_add_subdirectories)
  foreach(dir ${ARGN})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}: the listed folder '${dir}' has no CMakeLists.txt")
    endif()
    add_subdirectory(${dir})
  endforeach()
endfunction()

function(vt_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
    -Wnon-virtual-dtor -Wcast-align -Wunused -Woverloaded-virtual
    -Wimplicit-fallthrough
    # Designated initializers name what a record needs and leave the rest to
    # its defaults; that is how records are written here, not an omission.
    -Wno-missing-field-initializers)
  # GCC 12 reports std::string concatenations as overlapping copies (its
  # bug 105329) and, once inlined, the buffer of a std::string member of a
  # defaulted aggregate as maybe uninitialized; neither says anything about
  # our code (GCC 13 and Clang report neither).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict -Wno-maybe-uninitialized)
  endif()
endfunction()

# One test program per layer, from every .cpp in tests/<layer> and in the
# subfolders that mirror the layer's families.
# USES_GL: the program runs Mesa's software rasteriser, whose worker threads
# are still winding down at exit, where LeakSanitizer's thread tracer can
# crash; leak checking is left off for such programs (AddressSanitizer stays).
function(vt_add_test_program target)
  cmake_parse_arguments(ARG "USES_GL" "" "SUBDIRS;DEPS;ENVIRONMENT" ${ARGN})
  if(ARG_USES_GL AND VT_SANITIZE)
    list(APPEND ARG_ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
  endif()
  vt_collect_sources(sources ${ARG_SUBDIRS})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  vt_warnings(${target})
  include(GoogleTest)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
endfunction()
