# Every dependency comes from Debian's packages (scripts/bootstrap.sh).
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(spdlog REQUIRED)
find_package(fmt REQUIRED)
find_package(glm REQUIRED)
find_package(CLI11 QUIET)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(SDL2 REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

if(NOT TARGET CLI11::CLI11)
  add_library(CLI11::CLI11 INTERFACE IMPORTED)
endif()

# stb ships headers plus one library with the implementations compiled in.
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
find_library(STB_LIBRARY stb REQUIRED)
add_library(stb::stb UNKNOWN IMPORTED)
set_target_properties(stb::stb PROPERTIES IMPORTED_LOCATION "${STB_LIBRARY}"
                                          INTERFACE_INCLUDE_DIRECTORIES "${STB_INCLUDE_DIR}")

# glm's own target marks its headers as ordinary includes; keep its warnings out of ours.
add_library(sb_glm INTERFACE)
target_link_libraries(sb_glm INTERFACE glm::glm)
target_compile_definitions(sb_glm INTERFACE GLM_FORCE_LEFT_HANDED
                                            GLM_ENABLE_EXPERIMENTAL)
