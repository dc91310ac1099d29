# The browser build's program, included from src/: what it leaves out and how hymnal.html is
# linked. Output: hymnal.html, hymnal.js, hymnal.wasm, hymnal.data (the resources), and
# hymnal.worker.js for the threads.

# aubio is not built for the browser: the song analysis is left out, and adding a song says so.
set_source_files_properties(import/song_analysis.cpp PROPERTIES HEADER_FILE_ONLY ON)

set(HYMNAL_WEB_RESOURCES "${CMAKE_SOURCE_DIR}/build/resources" CACHE PATH
    "The resources packed into the page (the desktop build generates them)")
if(NOT EXISTS "${HYMNAL_WEB_RESOURCES}/Fonts/DejaVuSans.ttf")
  message(FATAL_ERROR "no resources in ${HYMNAL_WEB_RESOURCES}: build the desktop build first (make web does)")
endif()
# Workers started with the page, before the game runs: a thread the browser's main thread starts
# gets its worker only after the main thread returns to the browser, so a frame that waits for a
# thread it has just started would wait for ever. A thread that ends returns its worker only
# once the main thread is back in the browser, unless the main thread joined it. The pool covers
# every thread the game runs at once, 17 at most: 7 rasteriser workers, 4 picture decoders, the
# audio streamer, the store's retry, the figure loader, two audio loads and a record-file write;
# and spares.
set(HYMNAL_WEB_THREADS 24 CACHE STRING "Threads the page starts with (PTHREAD_POOL_SIZE)")
# Memory grows as the game needs it, from a start that holds a battle (about 220 MiB after
# start-up, the Play scene and a battle): a fixed size either wastes a phone's memory or ends
# the game when a scene needs more. Growth with threads makes JavaScript's views of the heap
# check for a grown heap; the frame times measured did not suffer from it.
set(HYMNAL_WEB_MEMORY 268435456 CACHE STRING "The page's memory at start, bytes (INITIAL_MEMORY)")

# EM_ASM's JavaScript names its arguments $0, $1...
set_source_files_properties(app/web_loop.cpp app/web_query.cpp PROPERTIES COMPILE_OPTIONS
                            -Wno-dollar-in-identifier-extension)

# What SDL's emscripten audio calls from its JavaScript (emscripten's own SDL port adds them),
# in a file: a shell would take the $ of their names.
set(sdlFunctions ${CMAKE_BINARY_DIR}/sdl_js_functions.json)
file(WRITE ${sdlFunctions} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

set_target_properties(hymnal PROPERTIES SUFFIX ".html")
target_link_options(hymnal PRIVATE
  -sUSE_SDL=0
  # Emscripten 3.1.6 fails minifying the page (it hands htmlmin a list in a list).
  -sMINIFY_HTML=0
  -sFORCE_FILESYSTEM=1
  -sPTHREAD_POOL_SIZE=${HYMNAL_WEB_THREADS}
  -sINITIAL_MEMORY=${HYMNAL_WEB_MEMORY}
  -sALLOW_MEMORY_GROWTH=1
  -sMAXIMUM_MEMORY=2147483648
  "-sEXPORTED_FUNCTIONS=[_main,_hymnal_query]"
  "-sEXPORTED_RUNTIME_METHODS=[ccall,cwrap]"
  -lidbfs.js
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${sdlFunctions}"
  "SHELL:--preload-file ${HYMNAL_WEB_RESOURCES}@/resources"
  # The asset generator's contact sheet is for people to look at; the game never loads it.
  "SHELL:--exclude-file *contact-sheet.png")
set(linkDepends ${HYMNAL_WEB_RESOURCES}/Fonts/DejaVuSans.ttf)
# The desktop build touches build/resources.stamp whenever it generates them again.
if(EXISTS ${HYMNAL_WEB_RESOURCES}.stamp)
  list(APPEND linkDepends ${HYMNAL_WEB_RESOURCES}.stamp)
endif()
# The page around the canvas and the glue that keeps saved progress in the browser's storage.
if(EXISTS ${CMAKE_SOURCE_DIR}/web/shell.html)
  target_link_options(hymnal PRIVATE "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html")
  list(APPEND linkDepends ${CMAKE_SOURCE_DIR}/web/shell.html)
endif()
if(EXISTS ${CMAKE_SOURCE_DIR}/web/storage.js)
  target_link_options(hymnal PRIVATE "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/storage.js")
  list(APPEND linkDepends ${CMAKE_SOURCE_DIR}/web/storage.js)
endif()
set_target_properties(hymnal PROPERTIES LINK_DEPENDS "${linkDepends}")
