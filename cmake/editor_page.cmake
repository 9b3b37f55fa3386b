# The settings editor's page, MorvelPlugin-Editor.html: the model's one
# JavaScript file (the web build's Emscripten output), the model's bindings
# and the page's own modules, with its styles and fonts, put into one HTML
# file by tools/editor/bundle_page.py. Then its tests in headless Chromium.
# Included by the native build; MORVEL_EDITOR_MODEL_JS and
# MORVEL_EDITOR_MODEL_TARGET name the model's file and the target making it.
set(MORVEL_EDITOR_PAGE ${CMAKE_BINARY_DIR}/MorvelPlugin-Editor.html)

# Debian's own Python has the page's helpers (fontTools, Selenium), also
# where another python3 comes first on the PATH.
find_program(MORVEL_SYSTEM_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT MORVEL_SYSTEM_PYTHON3)
  set(MORVEL_SYSTEM_PYTHON3 ${MORVEL_PYTHON3})
endif()

# The page's modules, in the order they run: each adds to MorvelPage what
# the ones after it use; interface.js starts the page.
set(MORVEL_EDITOR_MODULES
  model_access history panel_cells fonts frame_canvas settings_form samples file_io messages drag
  scale_control interface)
set(MORVEL_EDITOR_SCRIPTS ${MORVEL_EDITOR_MODEL_JS} ${CMAKE_SOURCE_DIR}/editor/model.js)
foreach(module ${MORVEL_EDITOR_MODULES})
  list(APPEND MORVEL_EDITOR_SCRIPTS ${CMAKE_SOURCE_DIR}/editor/${module}.js)
endforeach()
set(MORVEL_LIBERATION /usr/share/fonts/truetype/liberation)
set(MORVEL_EDITOR_FONTS
  "Morvel Liberation Sans=${MORVEL_LIBERATION}/LiberationSans-Bold.ttf"
  "Morvel Liberation Serif=${MORVEL_LIBERATION}/LiberationSerif-Bold.ttf"
  "Morvel Liberation Mono=${MORVEL_LIBERATION}/LiberationMono-Bold.ttf")
set(font_arguments)
foreach(font ${MORVEL_EDITOR_FONTS})
  list(APPEND font_arguments --font "${font}")
endforeach()

# Made afresh on every build (about a second), as the model's file comes
# from an external project whose outputs this build does not track.
add_custom_target(editor_page ALL
  COMMAND ${MORVEL_SYSTEM_PYTHON3} ${CMAKE_SOURCE_DIR}/tools/editor/bundle_page.py
          --template ${CMAKE_SOURCE_DIR}/editor/page.html --styles ${CMAKE_SOURCE_DIR}/editor/page.css
          ${font_arguments} --version ${PROJECT_VERSION} --out ${MORVEL_EDITOR_PAGE} ${MORVEL_EDITOR_SCRIPTS}
  BYPRODUCTS ${MORVEL_EDITOR_PAGE}
  COMMENT "Putting the settings editor together: MorvelPlugin-Editor.html"
  VERBATIM)
add_dependencies(editor_page ${MORVEL_EDITOR_MODEL_TARGET})

# The plugin's own save of a file after given changes, natively: the bytes
# the page's download must be.
add_executable(editor_native_save ${CMAKE_SOURCE_DIR}/tests/editor/native_save.cpp)
target_compile_options(editor_native_save PRIVATE ${MORVEL_WARNINGS})
target_link_libraries(editor_native_save PRIVATE morvel_editor)

# The page in headless Chromium, from file://: a player's editing, the
# strokes' pixels, the templates, the keyboard, and no network request.
add_test(NAME editor.page
  COMMAND ${MORVEL_SYSTEM_PYTHON3} ${CMAKE_SOURCE_DIR}/tests/editor/page_test.py
          ${MORVEL_EDITOR_PAGE} ${CMAKE_SOURCE_DIR}/tests/data/config $<TARGET_FILE:editor_native_save>)
set_tests_properties(editor.page PROPERTIES TIMEOUT 300)

# The same page once in headless Firefox, through its own WebDriver BiDi.
find_program(MORVEL_FIREFOX NAMES firefox-esr firefox)
if(MORVEL_FIREFOX)
  add_test(NAME editor.page_firefox
    COMMAND ${MORVEL_SYSTEM_PYTHON3} ${CMAKE_SOURCE_DIR}/tests/editor/firefox_smoke.py
            ${MORVEL_EDITOR_PAGE} ${CMAKE_SOURCE_DIR}/tests/data/config $<TARGET_FILE:editor_native_save>)
  set_tests_properties(editor.page_firefox PROPERTIES TIMEOUT 180)
else()
  message(WARNING "firefox not found: the settings editor is tested in Chromium only")
endif()

# The benchmark of opening and drawing, run briefly like the others.
add_test(NAME bench.editor_page
  COMMAND ${MORVEL_SYSTEM_PYTHON3} ${CMAKE_SOURCE_DIR}/tests/editor/bench_page.py
          ${MORVEL_EDITOR_PAGE} ${CMAKE_SOURCE_DIR}/tests/data/config/default_768.cfg 3)
set_tests_properties(bench.editor_page PROPERTIES TIMEOUT 300)

# The page's picture beside the simulator's, with the real DLL under Wine.
if(MORVEL_WITH_CROSS)
  add_test(NAME editor.beside_simulator
    COMMAND ${MORVEL_SYSTEM_PYTHON3} ${CMAKE_SOURCE_DIR}/tests/editor/beside_simulator.py
            ${MORVEL_EDITOR_PAGE} ${MORVEL_CROSS_DIR}/bin ${CMAKE_BINARY_DIR}/editor-beside ${MORVEL_WINE_RUN})
  set_tests_properties(editor.beside_simulator PROPERTIES FIXTURES_REQUIRED wineprefix TIMEOUT 600)
endif()
