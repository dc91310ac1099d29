# The browser build's libraries: every one static, from the prefix scripts/build-web-deps fills
# (HYMNAL_WEB_DEPS), made into the same imported targets the desktop build gets from
# find_package and pkg-config, so src/ links the same names either way. The header-only
# libraries come from Debian's own headers through a folder of links, never /usr/include
# itself, whose C library headers are not emscripten's.
set(HYMNAL_WEB_DEPS "${CMAKE_SOURCE_DIR}/build-web/deps/prefix" CACHE PATH
    "The browser build's libraries (scripts/build-web-deps)")
if(NOT EXISTS "${HYMNAL_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "no browser-build libraries in ${HYMNAL_WEB_DEPS}: run scripts/build-web-deps")
endif()

set(HYMNAL_WEB_HEADERS ${CMAKE_BINARY_DIR}/system-headers)
file(MAKE_DIRECTORY ${HYMNAL_WEB_HEADERS})
foreach(dir nlohmann glm CLI fast_float)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/install-deps")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${HYMNAL_WEB_HEADERS}/${dir} SYMBOLIC)
endforeach()

# An imported target named as the desktop build names it, over libraries of the prefix (in link
# order) and extra include folders under it.
function(hymnal_web_library name)
  cmake_parse_arguments(_wl "" "" "LIBS;INCLUDES;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(files "")
  foreach(lib ${_wl_LIBS})
    set(file ${HYMNAL_WEB_DEPS}/lib/lib${lib}.a)
    if(NOT EXISTS ${file})
      message(FATAL_ERROR "${file} is missing: run scripts/build-web-deps")
    endif()
    list(APPEND files ${file})
  endforeach()
  set(includes ${HYMNAL_WEB_DEPS}/include)
  foreach(dir ${_wl_INCLUDES})
    list(APPEND includes ${HYMNAL_WEB_DEPS}/include/${dir})
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${files}"
                                           INTERFACE_INCLUDE_DIRECTORIES "${includes}"
                                           INTERFACE_COMPILE_DEFINITIONS "${_wl_DEFINES}")
endfunction()

function(hymnal_web_headers name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${HYMNAL_WEB_HEADERS})
endfunction()

hymnal_web_library(SDL2::SDL2 LIBS SDL2 INCLUDES SDL2)
hymnal_web_library(SDL2_ttf::SDL2_ttf LIBS SDL2_ttf freetype png16 z INCLUDES SDL2)
hymnal_web_library(ZLIB::ZLIB LIBS z)
hymnal_web_library(PNG::PNG LIBS png16 z)
hymnal_web_library(box2d::box2d LIBS box2d)
# simdjson's header says through #pragma message that wasm32 gets its fallback kernel.
hymnal_web_library(simdjson::simdjson LIBS simdjson)
set_property(TARGET simdjson::simdjson PROPERTY INTERFACE_COMPILE_OPTIONS -Wno-\#pragma-messages)
hymnal_web_library(fmt::fmt LIBS fmt)
hymnal_web_library(spdlog::spdlog LIBS spdlog fmt DEFINES SPDLOG_FMT_EXTERNAL SPDLOG_COMPILED_LIB)
hymnal_web_library(SQLite::SQLite3 LIBS sqlite3)
hymnal_web_library(PkgConfig::SNDFILE LIBS sndfile vorbisenc vorbis FLAC opus ogg)
hymnal_web_library(PkgConfig::SOXR LIBS soxr)
hymnal_web_headers(nlohmann_json::nlohmann_json)
hymnal_web_headers(glm::glm)
hymnal_web_headers(CLI11::CLI11)
hymnal_web_headers(FastFloat::fast_float)
# cmake/crypto.cmake finds mbed TLS here.
set(MBEDTLS_INCLUDE_DIR ${HYMNAL_WEB_DEPS}/include CACHE PATH "mbed TLS headers")
set(MBEDCRYPTO_LIBRARY ${HYMNAL_WEB_DEPS}/lib/libmbedcrypto.a CACHE FILEPATH "mbed TLS crypto library")
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# Threads everywhere: objects built without atomics cannot be linked into a program with shared
# memory.
add_compile_options(-pthread)
add_link_options(-pthread)
# Record files and the log catch what their readers throw; emscripten catches nothing unless told.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# CMake knows no whole-archive linking for emscripten; emcc passes wasm-ld's flags through.
foreach(lang C CXX)
  set(CMAKE_${lang}_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>"
      "LINKER:--no-whole-archive")
  set(CMAKE_${lang}_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
endforeach()
# emcc's JavaScript optimiser (run by node at the link) needs acorn, which Debian keeps where a
# node from elsewhere does not look.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
                              "NODE_OPTIONS=--no-experimental-fetch")
