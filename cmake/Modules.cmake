include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)
include(GoogleTest)

# One static library per module folder, every .cpp in it; tests/<same path> becomes one test program.

add_library(sb_warnings INTERFACE)
target_compile_options(sb_warnings INTERFACE -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)

add_library(sb_sanitize INTERFACE)
if(SHATTERBOX_SANITIZE)
  target_compile_options(sb_sanitize INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                               -fno-sanitize-recover=undefined)
  target_link_options(sb_sanitize INTERFACE -fsanitize=address,undefined)
  if(SHATTERBOX_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # clang 14 cannot emit the function check's prologue data beside libFuzzer's coverage on some files
    # ("Cannot represent a difference across sections"); the other checks stay.
    target_compile_options(sb_sanitize INTERFACE -fno-sanitize=function)
  endif()
endif()

# sb_module(<target> DEPS <targets...>): the library of the current folder.
function(sb_module target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${target} STATIC ${sources})
  # A module sees only the folders of what it links (sb_layers); everything else that links a module
  # (tests, programs) includes from the root.
  set_target_properties(${target} PROPERTIES SB_MODULE ON)
  target_include_directories(${target} INTERFACE
                             $<$<NOT:$<BOOL:$<TARGET_PROPERTY:SB_MODULE>>>:${PROJECT_SOURCE_DIR}>)
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} sb_sanitize PRIVATE sb_warnings)
  sb_declare(${target} KIND module DEPS ${ARG_DEPS})
endfunction()

# The test programs' own code (cases, fixtures) is compiled with -Og in the optimised builds: the
# test programs are three fifths of the default build's compile time, and -O2 spends a third of theirs
# or more optimising gtest's macros. The code under test keeps the build's optimisation in its libraries.
function(sb_quick_test_build target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Release,RelWithDebInfo>:-Og>)
endfunction()

# sb_test(<name> [BY_SUITE] [SLOW] DEPS <targets...>): a GoogleTest program from every .cpp in the
# current folder. ctest runs each case in a process of its own; BY_SUITE runs each suite in one
# instead, for programs whose cases share a cache that costs more to fill than the cases take. SLOW
# cases start first when ctest has no timings of its own yet (a fresh build folder), so the long ones
# do not end up last.
function(sb_test name)
  cmake_parse_arguments(ARG "BY_SUITE;SLOW" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    message(WARNING "${name}: no test sources yet in ${CMAKE_CURRENT_SOURCE_DIR}")
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} sb_testing GTest::gtest GTest::gmock sb_warnings)
  sb_declare(${name} KIND program DEPS ${ARG_DEPS} sb_testing GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE SB_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             SB_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
  sb_quick_test_build(${name})
  # The cases are listed when ctest runs (not at build time), under the test preset's environment,
  # so the slow ones spread over the cores and a failure names its case.
  set(cost 0)
  if(ARG_SLOW)
    set(cost 100)
  endif()
  if(ARG_BY_SUITE)
    set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
    string(CONCAT script "set(SB_SUITES_NAME ${name})\n"
                  "set(SB_SUITES_PROGRAM [==[$<TARGET_FILE:${name}>]==])\n"
                  "set(SB_SUITES_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])\n"
                  "set(SB_SUITES_TIMEOUT 600)\nset(SB_SUITES_COST ${cost})\n"
                  "include([==[${PROJECT_SOURCE_DIR}/cmake/GTestSuites.cmake]==])\n")
    file(GENERATE OUTPUT ${include_file} CONTENT "${script}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
    return()
  endif()
  gtest_discover_tests(${name} EXTRA_ARGS --gtest_brief=1 TEST_PREFIX "${name}."
                       WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} NO_PRETTY_VALUES
                       PROPERTIES TIMEOUT 600 COST ${cost} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120)
endfunction()

# sb_bench(<name> DEPS <targets...>): a Google Benchmark program from one source.
function(sb_bench name source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${name} ${source})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark sb_warnings)
  sb_declare(${name} KIND program DEPS ${ARG_DEPS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE SB_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
endfunction()

# Adds <dir> when it has a CMakeLists.txt, so modules can arrive one at a time.
function(sb_optional_subdirectory dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endfunction()
