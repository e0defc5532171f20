# Precompiled headers: the heavy standard and third-party headers, parsed once per build instead
# of once per object. Only headers from outside the source tree go in, so the include roots of
# the layers (see velmora_library) stay what decides which game headers a library may see.
#
# One header serves every library and executable (velmora_pch: compiled once and reused, which
# needs the same compile options everywhere); the tests add GoogleTest in a header of their own.
#
# GCC 12 at -O3 with a precompiled header reports -Wstringop-overflow inside std::string code
# inlined into engine/core/SceneLoader.cpp, which it does not report without one: so the optimised
# builds (the release preset, built with -Werror by CI) do without, by default.
set(velmora_pch_default ON)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13
   AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  set(velmora_pch_default OFF)
endif()
option(VELMORA_PCH "Use precompiled headers" ${velmora_pch_default})

# What most objects include (spdlog, which one file includes, would only make the header bigger).
set(VELMORA_PCH_HEADERS
  <algorithm> <array> <cmath> <coroutine> <cstdint> <functional> <limits> <map> <memory>
  <optional> <random> <string> <string_view> <type_traits> <unordered_map> <utility> <vector>
  <nlohmann/json.hpp> <SDL.h> <box2d/box2d.h>)

# ccache keeps working with the precompiled header when it may ignore the macros and the times
# the header was made with, and, for GCC, when the preprocessed output names the header
# (-fpch-preprocess). The header is made during the build, so its times are always recent:
# without include_file_mtime/ctime ccache would not trust its direct mode for any object.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  if(VELMORA_PCH)
    set(CMAKE_CXX_COMPILER_LAUNCHER
      env "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime" "${CCACHE_PROGRAM}")
  else()
    set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
  endif()
endif()

if(VELMORA_PCH)
  file(WRITE "${CMAKE_BINARY_DIR}/velmora_pch.cpp" "// the precompiled header's own object\n")
  add_library(velmora_pch OBJECT "${CMAKE_BINARY_DIR}/velmora_pch.cpp")
  target_link_libraries(velmora_pch PRIVATE velmora_deps velmora_definitions)
  target_precompile_headers(velmora_pch PRIVATE ${VELMORA_PCH_HEADERS})
  velmora_warnings(velmora_pch)
  if(CCACHE_PROGRAM AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(velmora_pch PRIVATE -fpch-preprocess)
  endif()
endif()

# Uses the shared header (or, with HEADERS, a header of the target's own: the shared list plus
# those). The target must be compiled with the same options as velmora_pch.
function(velmora_precompile target)
  cmake_parse_arguments(ARG "" "" "HEADERS" ${ARGN})
  if(NOT VELMORA_PCH)
    return()
  endif()
  if(ARG_HEADERS)
    target_precompile_headers(${target} PRIVATE ${VELMORA_PCH_HEADERS} ${ARG_HEADERS})
  else()
    target_precompile_headers(${target} REUSE_FROM velmora_pch)
  endif()
  if(CCACHE_PROGRAM AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -fpch-preprocess)
  endif()
endfunction()
