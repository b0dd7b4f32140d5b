# One library target per source folder: every .cpp directly in the folder (and
# its listed subfolders) belongs to it, so adding a module needs no list edits.
function(vt_add_library target)
  cmake_parse_arguments(ARG "" "" "SUBDIRS;DEPS;PRIVATE_DEPS" ${ARGN})
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(sub ${ARG_SUBDIRS})
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  vt_warnings(${target})
  set_property(GLOBAL APPEND PROPERTY VT_LIBRARIES ${target})
endfunction()

# Adds each listed subfolder that has a CMakeLists.txt: folders join the build
# with their first module, without edits elsewhere.
function(vt_add_subdirectories)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

function(vt_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
    -Wnon-virtual-dtor -Wcast-align -Wunused -Woverloaded-virtual
    -Wimplicit-fallthrough)
  # GCC 12 reports std::string concatenations as overlapping copies (its
  # bug 105329); the warning says nothing about our code there.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# One test program per source folder, from every .cpp in tests/<folder>.
# USES_GL: the program runs Mesa's software rasteriser, whose worker threads
# are still winding down at exit, where LeakSanitizer's thread tracer can
# crash; leak checking is left off for such programs (AddressSanitizer stays).
function(vt_add_test_program target)
  cmake_parse_arguments(ARG "USES_GL" "" "DEPS;ENVIRONMENT" ${ARGN})
  if(ARG_USES_GL AND VT_SANITIZE)
    list(APPEND ARG_ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  vt_warnings(${target})
  include(GoogleTest)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
endfunction()
