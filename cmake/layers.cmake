# Which folder of src/ may include which. src/CMakeLists.txt builds one target per row with a
# TARGET, links it to the targets of the rows it uses and gives it an include folder that holds only
# those folders; cmake/check_layers.cmake (the include_layers test) reads every #include against the
# same rows. Works in script mode too: it only sets variables.
#
#   hymnal_layer(<folder> [TARGET <name>] [PROGRAM] [WHOLE] [SYSTEM <prefix>...] [USES <entry>...])
#
# <folder> is relative to src/. A file belongs to the row of the longest folder that holds it.
# USES entries are row folders, or single headers (platform/backend/sdl/offscreen_renderer.h) when
# only those may be seen. A row may always include itself.
# TARGET  the library (or, with PROGRAM, the executable) built from the row's sources. A row
#         without a target is a floor inside the nearest enclosing row that has one: it builds into
#         that target, that row and other targets see it as part of that row, but its own files may
#         include only what it lists (other floors, or the enclosing row).
# WHOLE   linked whole wherever it is linked, so objects that register themselves before main
#         (scenes, dump sections, loaders) are kept though nothing calls them. Every game folder
#         is WHOLE.
# SYSTEM  prefixes of <...> headers only this row may include; no other row may include them.
# A row whose folder has no sources yet builds nothing; its target appears once it has sources.

set(HYMNAL_LAYERS "")
set(HYMNAL_GUARDED_SYSTEM_HEADERS "")

macro(hymnal_layer folder)
  cmake_parse_arguments(_hl "PROGRAM;WHOLE" "TARGET" "SYSTEM;USES" ${ARGN})
  list(APPEND HYMNAL_LAYERS ${folder})
  set(HYMNAL_LAYER_${folder}_TARGET "${_hl_TARGET}")
  set(HYMNAL_LAYER_${folder}_PROGRAM ${_hl_PROGRAM})
  set(HYMNAL_LAYER_${folder}_WHOLE ${_hl_WHOLE})
  set(HYMNAL_LAYER_${folder}_SYSTEM "${_hl_SYSTEM}")
  set(HYMNAL_LAYER_${folder}_USES "${_hl_USES}")
  list(APPEND HYMNAL_GUARDED_SYSTEM_HEADERS ${_hl_SYSTEM})
endmacro()

# The engine layer: every folder of platform/ that has no row of its own below.
hymnal_layer(platform TARGET hymnal_platform)
# Its floors, bottom up: each may include the floors listed, never one above it, so no two
# sub-folders reach each other both ways. The composition root (engine) sits over the services
# it creates; ads and analytics read the engine's options and data folder.
hymnal_layer(platform/util)
hymnal_layer(platform/core USES platform/util)
set(_hymnal_core platform/core platform/util)
foreach(_floor input haptics signals storage render audio physics)
  hymnal_layer(platform/${_floor} USES ${_hymnal_core})
endforeach()
# The record files' cipher and the replays' hash, on OpenSSL or mbed TLS (cmake/crypto.cmake).
hymnal_layer(platform/crypto SYSTEM openssl/ mbedtls/)
hymnal_layer(platform/ui USES platform/input platform/render ${_hymnal_core})
hymnal_layer(platform/animation USES platform/ui platform/render ${_hymnal_core})
set(_hymnal_services platform/input platform/haptics platform/signals platform/storage platform/render
    platform/audio platform/physics platform/ui platform/animation ${_hymnal_core})
hymnal_layer(platform/resources USES ${_hymnal_services})
hymnal_layer(platform/engine USES platform/resources ${_hymnal_services})
hymnal_layer(platform/ads USES platform/engine platform/resources ${_hymnal_services})
hymnal_layer(platform/analytics USES platform/engine platform/resources ${_hymnal_services})

# Video files, encoded by an ffmpeg process: both backends record through it.
hymnal_layer(platform/backend/recorder TARGET hymnal_backend_recorder USES platform)
hymnal_layer(platform/backend/sdl TARGET hymnal_backend_sdl SYSTEM SDL USES platform platform/backend/recorder)
# Screenshots and recordings draw through the window's offscreen renderer, whose header has no SDL types.
hymnal_layer(platform/backend/headless TARGET hymnal_backend_headless
             USES platform platform/backend/recorder platform/backend/sdl/offscreen_renderer.h)
hymnal_layer(platform/harness TARGET hymnal_harness USES platform platform/backend/headless platform/backend/recorder)

# The game, bottom up.
hymnal_layer(config TARGET hymnal_config WHOLE USES platform)
hymnal_layer(nib TARGET hymnal_nib WHOLE USES platform)
hymnal_layer(services TARGET hymnal_services WHOLE USES config nib platform)
hymnal_layer(charts TARGET hymnal_charts WHOLE USES config nib platform)
# A player's own songs: analysis (aubio), chart building and the imported-songs folder.
hymnal_layer(import TARGET hymnal_import WHOLE SYSTEM aubio USES charts config nib platform)
hymnal_layer(shell TARGET hymnal_shell WHOLE USES services charts config nib platform)
set(_hymnal_below_scenes shell services charts config nib platform)
# Battle replays: their file, folder and hand-over, for the battle that records and plays them
# and the mod selection that lists them.
hymnal_layer(replay TARGET hymnal_replay WHOLE USES ${_hymnal_below_scenes})
hymnal_layer(select TARGET hymnal_select WHOLE USES replay import ${_hymnal_below_scenes})
hymnal_layer(battle TARGET hymnal_battle WHOLE USES replay import ${_hymnal_below_scenes})
hymnal_layer(prizes TARGET hymnal_prizes WHOLE USES ${_hymnal_below_scenes})
hymnal_layer(capture TARGET hymnal_capture WHOLE USES ${_hymnal_below_scenes})
hymnal_layer(play TARGET hymnal_play WHOLE USES prizes import ${_hymnal_below_scenes})
hymnal_layer(app TARGET hymnal PROGRAM
             USES select battle prizes capture play replay import ${_hymnal_below_scenes}
                  platform/harness platform/backend/headless platform/backend/sdl platform/backend/recorder)

# The row a path under src/ (a file or folder, relative) belongs to, or "" if none.
function(hymnal_layer_of path out)
  set(best "")
  set(bestLength 0)
  foreach(row ${HYMNAL_LAYERS})
    string(LENGTH "${row}" length)
    if((path STREQUAL row OR path MATCHES "^${row}/") AND length GREATER bestLength)
      set(best ${row})
      set(bestLength ${length})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# The row whose target a row builds into: itself if it has a target, else the nearest enclosing
# row that has one.
function(hymnal_layer_owner row out)
  while(row AND NOT HYMNAL_LAYER_${row}_TARGET)
    get_filename_component(parent "${row}" DIRECTORY)
    if(NOT parent)
      set(row "")
      break()
    endif()
    hymnal_layer_of("${parent}" row)
  endwhile()
  set(${out} "${row}" PARENT_SCOPE)
endfunction()
