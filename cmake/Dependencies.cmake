# The libraries the engine links, gathered into interface targets by the layer that may use them:
# kv_platform_deps for src/Platform alone, kv_engine_deps for the engine above it, and kv_deps,
# all of them, for the tools and tests that reach below the engine.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.1)
pkg_check_modules(OGG REQUIRED IMPORTED_TARGET ogg)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
pkg_check_modules(THEORA REQUIRED IMPORTED_TARGET theora)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
find_package(pugixml REQUIRED)
find_package(EXPAT REQUIRED)
find_package(Boost REQUIRED)
find_package(Threads REQUIRED)
find_package(wxWidgets REQUIRED COMPONENTS base xml)

# Window, events, audio output, OpenGL, text and pictures.
add_library(kv_platform_deps INTERFACE)
target_include_directories(kv_platform_deps SYSTEM INTERFACE /usr/include/stb)
target_link_libraries(kv_platform_deps INTERFACE
    PkgConfig::SDL2 PkgConfig::EPOXY PkgConfig::FREETYPE PkgConfig::FONTCONFIG ${CMAKE_DL_LIBS})

# Scripting, sound and video decoding, XML, the file system and archives.
add_library(kv_engine_deps INTERFACE)
# Library headers are system headers: our warnings are about our code.
target_include_directories(kv_engine_deps SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS}
                           ${Boost_INCLUDE_DIRS} /usr/include/glm)
target_compile_definitions(kv_engine_deps INTERFACE ${wxWidgets_DEFINITIONS})
target_compile_options(kv_engine_deps INTERFACE ${wxWidgets_CXX_FLAGS})
target_link_libraries(kv_engine_deps INTERFACE
    PkgConfig::LUA PkgConfig::OGG PkgConfig::VORBISFILE PkgConfig::THEORA pugixml::pugixml
    EXPAT::EXPAT ${wxWidgets_LIBRARIES} Threads::Threads)

add_library(kv_deps INTERFACE)
target_link_libraries(kv_deps INTERFACE kv_platform_deps kv_engine_deps)
