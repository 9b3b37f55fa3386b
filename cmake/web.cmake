# Web build (Emscripten): the portable core over the editor's platform layer
# and the editor's model, as one JavaScript file with the WebAssembly inside,
# for the settings editor's page. Driven from the native build, which also
# builds the same sources natively to check this build against.
file(GLOB MORVEL_WEB_PLATFORM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/*.cpp)
file(GLOB MORVEL_EDITOR_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/editor/*.cpp)

add_library(morvel_core_web STATIC ${MORVEL_PORTABLE_SOURCES} ${MORVEL_WEB_PLATFORM_SOURCES})
target_include_directories(morvel_core_web PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_options(morvel_core_web PRIVATE ${MORVEL_WARNINGS} -Oz)

# What the page calls: the model's functions, and the memory it hands texts in
# through.
set(MORVEL_MODEL_EXPORTS
  _morvel_load _morvel_messages _morvel_get _morvel_value _morvel_set _morvel_move_gauge _morvel_gauges _morvel_cell_at
  _morvel_clear_telemetry _morvel_set_telemetry _morvel_frame _morvel_save_text _morvel_warnings
  _morvel_settings _morvel_step_scale _morvel_scale_steps _malloc _free)
string(REPLACE ";" "," MORVEL_MODEL_EXPORT_LIST "${MORVEL_MODEL_EXPORTS}")

add_executable(morvel_model ${MORVEL_EDITOR_SOURCES})
target_compile_options(morvel_model PRIVATE ${MORVEL_WARNINGS} -Oz)
target_link_libraries(morvel_model PRIVATE morvel_core_web)
set_target_properties(morvel_model PROPERTIES SUFFIX ".js")
# One file, the WebAssembly inside, a factory named MorvelModel that the page
# and node call; the settings file lives in the module's own memory. Built for
# size: the model is fast enough either way, and the page carries it whole.
target_link_options(morvel_model PRIVATE
  -Oz --no-entry
  -sSINGLE_FILE=1 -sMODULARIZE=1 -sEXPORT_NAME=MorvelModel
  -sENVIRONMENT=web,node -sALLOW_MEMORY_GROWTH=1 -sFILESYSTEM=1 -sMALLOC=emmalloc
  "-sEXPORTED_FUNCTIONS=[${MORVEL_MODEL_EXPORT_LIST}]"
  "-sEXPORTED_RUNTIME_METHODS=[UTF8ToString,HEAPU8]")
