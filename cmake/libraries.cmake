# The third-party libraries, all from scripts/packages.txt. Their headers are visible everywhere so that one
# precompiled header fits many targets; only base, engine and the tools include them.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SYSTEM REQUIRED
    sdl2 SDL2_image egl glesv2 freetype2 harfbuzz icu-uc icu-i18n bullet openal sndfile theoradec theoraenc ogg
    libcurl pugixml openssl libzip zlib libsecret-1 fmt sqlite3)
find_library(BOOST_JSON boost_json REQUIRED)
find_library(TINYGLTF tinygltf REQUIRED)

include_directories(SYSTEM ${SYSTEM_INCLUDE_DIRS})
link_libraries(${SYSTEM_LINK_LIBRARIES} ${BOOST_JSON} ${TINYGLTF})
