# Everything here comes from Debian's packages (scripts/setup installs them).
find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
# Long music and ambience are streamed from their Ogg Vorbis files.
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
# ffmpeg's libraries demux and decode the cut-scene videos (WebM: VP8 or VP9). Only their headers
# are built against: the video decoder opens the libraries when the first video plays.
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libavutil)
find_package(box2d REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(spdlog REQUIRED)
find_package(tinyxml2 REQUIRED)
find_package(Threads REQUIRED)

add_library(velmora_deps INTERFACE)
target_link_libraries(velmora_deps INTERFACE
  SDL2::SDL2 PkgConfig::SDL2_IMAGE PkgConfig::SDL2_TTF PkgConfig::SDL2_MIXER PkgConfig::VORBISFILE
  box2d::box2d nlohmann_json::nlohmann_json spdlog::spdlog tinyxml2::tinyxml2 Threads::Threads ${CMAKE_DL_LIBS})
target_include_directories(velmora_deps INTERFACE ${FFMPEG_INCLUDE_DIRS})
