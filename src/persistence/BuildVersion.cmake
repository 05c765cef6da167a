# The branch and commit the build is made from, for the version labels: read from git when
# configuring (again whenever HEAD moves), "local" and "unknown" without a git checkout.
set(sb_build_branch "local")
set(sb_build_commit "unknown")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --abbrev-ref HEAD
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  # A detached HEAD names no branch.
  if(rc EQUAL 0 AND NOT out STREQUAL "" AND NOT out STREQUAL "HEAD")
    set(sb_build_branch "${out}")
  endif()
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --short=10 HEAD
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(rc EQUAL 0 AND NOT out STREQUAL "")
    set(sb_build_commit "${out}")
  endif()
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --absolute-git-dir
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} RESULT_VARIABLE rc OUTPUT_VARIABLE git_dir
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(rc EQUAL 0)
    foreach(moved HEAD logs/HEAD)
      if(EXISTS "${git_dir}/${moved}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${git_dir}/${moved}")
      endif()
    endforeach()
  endif()
endif()

# Branch names may hold quotes; they end up inside C++ string literals.
foreach(var sb_build_branch sb_build_commit)
  string(REPLACE "\\" "\\\\" ${var} "${${var}}")
  string(REPLACE "\"" "\\\"" ${var} "${${var}}")
endforeach()

file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/generated/persistence/BuildVersion.h
     CONTENT "#pragma once\n// Generated when configuring; do not edit.\n#define SB_BUILD_BRANCH \"@sb_build_branch@\"\n#define SB_BUILD_COMMIT \"@sb_build_commit@\"\n"
     @ONLY)
target_include_directories(sb_persistence PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated)
