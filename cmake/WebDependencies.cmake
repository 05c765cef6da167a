# The web build (Emscripten) takes the same Debian packages as the desktop: the header-only libraries
# are read from their Debian folders through a folder of links, so that none of the host's C library
# headers leak into the browser's; Bullet is compiled here from Debian's source package
# (scripts/web.sh unpacks it and passes SB_BULLET_SOURCE); stb's implementations are compiled from
# Debian's headers.
# One thread in the browser: what links Threads links nothing here, and the record's writer writes
# on the caller's thread.
add_library(Threads::Threads INTERFACE IMPORTED)

set(sb_web_include ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${sb_web_include})
foreach(dir fmt spdlog nlohmann glm CLI stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/bootstrap.sh")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${sb_web_include}/${dir} SYMBOLIC)
endforeach()

add_library(sb_host_headers INTERFACE)
target_include_directories(sb_host_headers SYSTEM INTERFACE ${sb_web_include})
# What this Emscripten's C++ library lacks of C++20, under its standard names.
include_directories(SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web/include)
# Routines are C++20 coroutines, which this compiler reaches through std::experimental.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
# A routine resuming the one that awaits it is a tail call (every current browser and node 20 have
# WebAssembly's tail calls).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)

add_library(fmt::fmt INTERFACE IMPORTED)
target_link_libraries(fmt::fmt INTERFACE sb_host_headers)
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
add_library(spdlog::spdlog INTERFACE IMPORTED)
target_link_libraries(spdlog::spdlog INTERFACE fmt::fmt)
target_compile_definitions(spdlog::spdlog INTERFACE SPDLOG_FMT_EXTERNAL SPDLOG_NO_TLS)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_link_libraries(nlohmann_json::nlohmann_json INTERFACE sb_host_headers)
add_library(glm::glm INTERFACE IMPORTED)
target_link_libraries(glm::glm INTERFACE sb_host_headers)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_link_libraries(CLI11::CLI11 INTERFACE sb_host_headers)

add_library(sb_stb STATIC ${CMAKE_CURRENT_LIST_DIR}/web/StbImplementations.c)
target_link_libraries(sb_stb PUBLIC sb_host_headers)
target_include_directories(sb_stb SYSTEM PUBLIC ${sb_web_include}/stb)
add_library(stb::stb ALIAS sb_stb)

if(NOT SB_BULLET_SOURCE OR NOT EXISTS ${SB_BULLET_SOURCE}/src/btBulletDynamicsAll.cpp)
  message(FATAL_ERROR "SB_BULLET_SOURCE must name Debian's unpacked Bullet source (scripts/web.sh does)")
endif()
# Bullet's own single-file builds of the three libraries the game uses, single precision as Debian's
# libbullet-dev, optimised as Debian builds it so both builds step the same world.
add_library(sb_bullet STATIC ${SB_BULLET_SOURCE}/src/btLinearMathAll.cpp
                             ${SB_BULLET_SOURCE}/src/btBulletCollisionAll.cpp
                             ${SB_BULLET_SOURCE}/src/btBulletDynamicsAll.cpp)
target_include_directories(sb_bullet SYSTEM PUBLIC ${SB_BULLET_SOURCE}/src)
target_compile_options(sb_bullet PRIVATE -O2 -w)
# Debian's build defines these (Bullet's CMake defaults).
target_compile_definitions(sb_bullet PRIVATE USE_GRAPHICAL_BENCHMARK SKIP_SOFT_BODY_MULTI_BODY_DYNAMICS_WORLD)
add_library(PkgConfig::BULLET ALIAS sb_bullet)

# The GL ES 3 backend speaks WebGL 2 through Emscripten's GLES3 headers.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
target_compile_definitions(PkgConfig::EPOXY INTERFACE SB_GL_WEB)

# glm's own target marks its headers as ordinary includes; keep its warnings out of ours.
add_library(sb_glm INTERFACE)
target_link_libraries(sb_glm INTERFACE glm::glm)
target_compile_definitions(sb_glm INTERFACE GLM_FORCE_LEFT_HANDED GLM_ENABLE_EXPERIMENTAL)
