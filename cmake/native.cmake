# Native build: the portable core over the test double of the platform,
# the unit tests and the benchmarks. It also builds the cross and fuzz builds
# as external projects and registers their test programs, so that one CTest
# run covers everything.
option(MORVEL_WITH_CROSS "Build and run the Windows build under Wine" ON)
option(MORVEL_WITH_FUZZ "Build and run the fuzz targets (clang)" ON)
set(MORVEL_FUZZ_SECONDS 20 CACHE STRING "How long each fuzz target runs in the test run")

find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
include(GoogleTest)
enable_testing()

add_library(morvel_core STATIC ${MORVEL_PORTABLE_SOURCES})
target_include_directories(morvel_core PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_options(morvel_core PRIVATE ${MORVEL_WARNINGS})

# The test double of the platform layer: records message boxes, strokes and
# texts, and simulates the host's address space.
file(GLOB MORVEL_DOUBLE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
add_library(morvel_platform_double STATIC ${MORVEL_DOUBLE_SOURCES})
target_include_directories(morvel_platform_double PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(morvel_platform_double PUBLIC morvel_core)
# The core calls the platform seam that the double implements, and not every
# program names a double's own symbols (nothing but the core reads the host's
# memory): the two static libraries depend on each other, and CMake repeats
# them on the link line.
target_link_libraries(morvel_core PUBLIC morvel_platform_double)
# Layers call each other through the seam (panel into telemetry into the
# double, the double's records back into the core), so the pair is repeated
# often enough for any order in which a program needs them.
set_property(TARGET morvel_core PROPERTY LINK_INTERFACE_MULTIPLICITY 4)
set_property(TARGET morvel_platform_double PROPERTY LINK_INTERFACE_MULTIPLICITY 4)

# One test program per folder of tests/unit.
morvel_test_folders(MORVEL_UNIT_NAMES ${CMAKE_SOURCE_DIR}/tests/unit)
foreach(name ${MORVEL_UNIT_NAMES})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/unit/${name}/*.cpp)
  if(sources)
    add_executable(${name}_tests ${sources})
    target_compile_options(${name}_tests PRIVATE ${MORVEL_WARNINGS})
    target_compile_definitions(${name}_tests PRIVATE MORVEL_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data")
    target_link_libraries(${name}_tests PRIVATE morvel_platform_double GTest::gtest GTest::gtest_main)
    gtest_discover_tests(${name}_tests TEST_PREFIX "${name}." DISCOVERY_TIMEOUT 30)
  endif()
endforeach()

# Benchmarks: one program per file; the test run only checks that each runs.
# The decoder's benchmark runs as 32-bit code, in the m32 build below.
file(GLOB MORVEL_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/bench/*.cpp)
list(FILTER MORVEL_BENCH_SOURCES EXCLUDE REGEX "/decoder\\.cpp$")
foreach(source ${MORVEL_BENCH_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  add_executable(bench_${name} ${source})
  target_compile_definitions(bench_${name} PRIVATE MORVEL_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data")
  target_link_libraries(bench_${name} PRIVATE morvel_platform_double benchmark::benchmark)
  add_test(NAME bench.${name} COMMAND bench_${name} --benchmark_min_time=0.001)
endforeach()

# The include order of src/ and tools/, which DEVELOPERS.md ("Floors") shows,
# and the check's own cases.
find_program(MORVEL_PYTHON3 python3 REQUIRED)
add_test(NAME check.include_floors
  COMMAND ${MORVEL_PYTHON3} ${CMAKE_SOURCE_DIR}/tests/checks/include_floors.py ${CMAKE_SOURCE_DIR})
add_test(NAME check.include_floors_cases
  COMMAND ${MORVEL_PYTHON3} ${CMAKE_SOURCE_DIR}/tests/checks/include_floors_test.py)
# Every setting of the parameter table stands in the player's guide, and each
# number has its unit in the settings editor.
add_test(NAME check.settings_documented
  COMMAND ${MORVEL_PYTHON3} ${CMAKE_SOURCE_DIR}/tests/checks/settings_documented.py ${CMAKE_SOURCE_DIR})

# One naming style for the constants, enumerators and fields that src/ and
# tools/ declare (DEVELOPERS.md, "Names"), and the check's own cases.
add_test(NAME check.naming_style
  COMMAND ${MORVEL_PYTHON3} ${CMAKE_SOURCE_DIR}/tests/checks/naming_style.py ${CMAKE_SOURCE_DIR})
add_test(NAME check.naming_style_cases
  COMMAND ${MORVEL_PYTHON3} ${CMAKE_SOURCE_DIR}/tests/checks/naming_style_test.py)

# The settings editor's model: the portable core over the editor's platform
# layer (src/platform/web) with the model itself (src/editor). Built here
# natively, for the layout preview's warnings and to check the WebAssembly
# build against, and with Emscripten in build/editor for the page.
file(GLOB MORVEL_WEB_PLATFORM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/*.cpp)
file(GLOB MORVEL_EDITOR_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/editor/*.cpp)
add_library(morvel_editor STATIC ${MORVEL_PORTABLE_SOURCES} ${MORVEL_WEB_PLATFORM_SOURCES} ${MORVEL_EDITOR_SOURCES})
target_include_directories(morvel_editor PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_options(morvel_editor PRIVATE ${MORVEL_WARNINGS})
add_executable(preview_warnings ${CMAKE_SOURCE_DIR}/tools/preview/preview_warnings.cpp)
target_compile_options(preview_warnings PRIVATE ${MORVEL_WARNINGS})
target_link_libraries(preview_warnings PRIVATE morvel_editor)
add_executable(editor_model_dump ${CMAKE_SOURCE_DIR}/tests/editor/model_dump.cpp)
target_compile_options(editor_model_dump PRIVATE ${MORVEL_WARNINGS})
target_link_libraries(editor_model_dump PRIVATE morvel_editor)
# The plugin's own start-up over the test double, which the model's must match.
add_executable(editor_plugin_frame ${CMAKE_SOURCE_DIR}/tests/editor/plugin_frame.cpp
  ${CMAKE_SOURCE_DIR}/src/editor/answer_json.cpp ${CMAKE_SOURCE_DIR}/src/editor/json_writer.cpp)
target_compile_options(editor_plugin_frame PRIVATE ${MORVEL_WARNINGS})
target_link_libraries(editor_plugin_frame PRIVATE morvel_platform_double)
add_test(NAME editor.model_as_the_plugin
  COMMAND ${MORVEL_PYTHON3} ${CMAKE_SOURCE_DIR}/tests/editor/model_as_the_plugin.py
          $<TARGET_FILE:editor_plugin_frame> $<TARGET_FILE:editor_model_dump>
          ${CMAKE_SOURCE_DIR}/tests/data/config ${CMAKE_SOURCE_DIR}/tests/fuzz/seeds/config_roundtrip
          ${CMAKE_BINARY_DIR}/fuzz-corpus/config_roundtrip)
set_tests_properties(editor.model_as_the_plugin PROPERTIES RESOURCE_LOCK fuzz-corpus-config_roundtrip)

include(ExternalProject)

option(MORVEL_WITH_M32 "Build and run the decoder as 32-bit code (gcc -m32)" ON)
if(MORVEL_WITH_M32)
  set(MORVEL_M32_DIR ${CMAKE_BINARY_DIR}/m32)
  ExternalProject_Add(m32
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${MORVEL_M32_DIR}
    CMAKE_ARGS -DMORVEL_BUILD=m32
               -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/linux-i686.cmake
               -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
    BUILD_ALWAYS ON
    INSTALL_COMMAND "")
  add_test(NAME m32.decoder COMMAND ${MORVEL_M32_DIR}/decoder_tests)
  add_test(NAME m32.zydis_agreement COMMAND ${MORVEL_M32_DIR}/decoder_zydis_agreement)
  add_test(NAME bench.decoder COMMAND ${MORVEL_M32_DIR}/bench_decoder --benchmark_min_time=0.001)
endif()

if(MORVEL_WITH_CROSS)
  set(MORVEL_CROSS_DIR ${CMAKE_BINARY_DIR}/cross)
  ExternalProject_Add(cross
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${MORVEL_CROSS_DIR}
    CMAKE_ARGS -DMORVEL_BUILD=cross
               -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mingw-i686.cmake
               -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
    BUILD_ALWAYS ON
    INSTALL_COMMAND "")

  # Wine runs in a prefix of its own inside the build tree, made once before
  # the first Wine test, on one virtual X server for the whole run.
  set(MORVEL_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
  set(MORVEL_WINE_RUN ${CMAKE_SOURCE_DIR}/scripts/wine-run.sh ${MORVEL_WINEPREFIX})
  # The GoogleTest programs pass only when they exit 0 after GoogleTest's
  # final summary: a process that ends in the middle of a test, with
  # whatever exit code, fails.
  set(MORVEL_GTEST_WINE_RUN ${CMAKE_SOURCE_DIR}/scripts/gtest-run.sh ${MORVEL_WINE_RUN})
  add_test(NAME wine.prefix COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine-prefix.sh ${MORVEL_WINEPREFIX})
  set_tests_properties(wine.prefix PROPERTIES FIXTURES_SETUP wineprefix)
  add_test(NAME wine.shutdown COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine-display.sh stop ${MORVEL_WINEPREFIX}.display)
  set_tests_properties(wine.shutdown PROPERTIES FIXTURES_CLEANUP wineprefix)

  morvel_test_folders(MORVEL_WINE_NAMES ${CMAKE_SOURCE_DIR}/tests/wine)
  foreach(name ${MORVEL_WINE_NAMES})
    set(work ${CMAKE_BINARY_DIR}/wine-work/${name})
    file(MAKE_DIRECTORY ${work})
    add_test(NAME wine.${name}
      COMMAND ${MORVEL_GTEST_WINE_RUN} ${MORVEL_CROSS_DIR}/bin/${name}_wine_tests.exe
      WORKING_DIRECTORY ${work})
    set_tests_properties(wine.${name} PROPERTIES FIXTURES_REQUIRED wineprefix TIMEOUT 600)
  endforeach()

  # Hosted tests run inside the host stand-in's image.
  morvel_test_folders(MORVEL_HOSTED_NAMES ${CMAKE_SOURCE_DIR}/tests/hosted)
  foreach(name ${MORVEL_HOSTED_NAMES})
    set(work ${CMAKE_BINARY_DIR}/wine-work/hosted-${name})
    file(MAKE_DIRECTORY ${work})
    # A folder whose tests run in more than one way says how in runs.cmake.
    if(EXISTS ${CMAKE_SOURCE_DIR}/tests/hosted/${name}/runs.cmake)
      include(${CMAKE_SOURCE_DIR}/tests/hosted/${name}/runs.cmake)
    else()
      add_test(NAME wine.hosted.${name}
        COMMAND ${MORVEL_GTEST_WINE_RUN} ${MORVEL_CROSS_DIR}/bin/host_shell.exe ${MORVEL_CROSS_DIR}/bin/${name}_hosted_tests.dll
        WORKING_DIRECTORY ${work})
      set_tests_properties(wine.hosted.${name} PROPERTIES FIXTURES_REQUIRED wineprefix TIMEOUT 600)
    endif()
  endforeach()

  # Test libraries whose one test faults or ends the process with exit code
  # 0 (tests/hosted/shell/faults): run as the hosted tests are, each run must
  # start its test and be failed, with gtest-run's verdict on it.
  file(GLOB MORVEL_HOSTED_FAULTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/hosted/shell/faults/*.cpp)
  foreach(source ${MORVEL_HOSTED_FAULTS})
    get_filename_component(stem ${source} NAME_WE)
    set(work ${CMAKE_BINARY_DIR}/wine-work/hosted-fault-${stem})
    file(MAKE_DIRECTORY ${work})
    add_test(NAME wine.hosted.shell.${stem}
      COMMAND ${MORVEL_GTEST_WINE_RUN} ${MORVEL_CROSS_DIR}/bin/host_shell.exe ${MORVEL_CROSS_DIR}/bin/${stem}_hosted_fault.dll
      WORKING_DIRECTORY ${work})
    set_tests_properties(wine.hosted.shell.${stem} PROPERTIES FIXTURES_REQUIRED wineprefix TIMEOUT 120
      PASS_REGULAR_EXPRESSION "\\[ RUN      \\] HostedRunEnd\\.[A-Za-z]+.*gtest-run: the program exited")
  endforeach()

  # Checks of the built files: each tests/checks/<name>.sh is run with the
  # cross build's output folder; one with a line "# needs: wine" runs the
  # simulator, after the Wine prefix is made.
  file(GLOB MORVEL_CHECKS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/checks/*.sh)
  foreach(script ${MORVEL_CHECKS})
    get_filename_component(name ${script} NAME_WE)
    add_test(NAME check.${name} COMMAND ${script} ${MORVEL_CROSS_DIR}/bin)
    file(STRINGS ${script} needs_wine REGEX "^# needs: wine")
    if(needs_wine)
      set_tests_properties(check.${name} PROPERTIES FIXTURES_REQUIRED wineprefix)
    endif()
    # Checks that bring the cross build up to date themselves (through the
    # scripts) take turns: two builds of one tree at once trip over each other.
    file(STRINGS ${script} builds_cross REGEX "^# builds: cross")
    if(builds_cross)
      set_tests_properties(check.${name} PROPERTIES RESOURCE_LOCK cross_build)
    endif()
  endforeach()

  # The documented run of the hook's Wine tests works in their folder, on the
  # files they write there: the two never run at once.
  set_tests_properties(wine.hook check.documented_commands PROPERTIES RESOURCE_LOCK wine-work-hook)

  # End-to-end scenarios and other checks of the cross build register
  # themselves here.
  if(EXISTS ${CMAKE_SOURCE_DIR}/tests/e2e/tests.cmake)
    include(${CMAKE_SOURCE_DIR}/tests/e2e/tests.cmake)
  endif()
endif()

if(MORVEL_WITH_FUZZ)
  find_program(MORVEL_CLANGXX clang++)
  find_program(MORVEL_CLANG clang)
  if(MORVEL_CLANGXX AND MORVEL_CLANG)
    set(MORVEL_FUZZ_DIR ${CMAKE_BINARY_DIR}/fuzz)
    ExternalProject_Add(fuzz
      SOURCE_DIR ${CMAKE_SOURCE_DIR}
      BINARY_DIR ${MORVEL_FUZZ_DIR}
      CMAKE_ARGS -DMORVEL_BUILD=fuzz
                 -DCMAKE_CXX_COMPILER=${MORVEL_CLANGXX}
                 -DCMAKE_C_COMPILER=${MORVEL_CLANG}
                 -DCMAKE_BUILD_TYPE=RelWithDebInfo
      BUILD_ALWAYS ON
      INSTALL_COMMAND "")
    file(GLOB MORVEL_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*.cpp)
    # A target may work in a folder of its own (the start-up one plays a
    # game folder), so a crashing input is written beside its corpus.
    foreach(source ${MORVEL_FUZZ_SOURCES})
      get_filename_component(name ${source} NAME_WE)
      set(corpus ${CMAKE_BINARY_DIR}/fuzz-corpus/${name})
      file(MAKE_DIRECTORY ${corpus})
      set(seeds ${CMAKE_SOURCE_DIR}/tests/fuzz/seeds/${name})
      add_test(NAME fuzz.${name}
        COMMAND ${MORVEL_FUZZ_DIR}/${name} -max_total_time=${MORVEL_FUZZ_SECONDS} -timeout=10
                -artifact_prefix=${corpus}/ ${corpus} ${seeds}
        WORKING_DIRECTORY ${corpus})
      # The fuzzer adds to its corpus and trims it while it runs; the tests
      # that read a corpus take their turn with it.
      set_tests_properties(fuzz.${name} PROPERTIES TIMEOUT 300 RESOURCE_LOCK fuzz-corpus-${name})
    endforeach()
  else()
    message(WARNING "clang not found: fuzz targets are not built")
  endif()
endif()

option(MORVEL_WITH_EDITOR "Build the settings editor's model with Emscripten and check it against the native build" ON)
if(MORVEL_WITH_EDITOR)
  find_program(MORVEL_EMCC emcc)
  find_program(MORVEL_NODE NAMES node nodejs)
  find_file(MORVEL_EMSCRIPTEN_TOOLCHAIN Emscripten.cmake
    PATHS /usr/share/emscripten/cmake/Modules/Platform /usr/lib/emscripten/cmake/Modules/Platform NO_DEFAULT_PATH)
  if(MORVEL_EMCC AND MORVEL_NODE AND MORVEL_EMSCRIPTEN_TOOLCHAIN)
    # Emscripten's optimiser runs on node and needs Debian's acorn, which a
    # node that is not Debian's own finds only through NODE_PATH.
    set(MORVEL_NODE_PATH "/usr/share/nodejs")
    if(DEFINED ENV{NODE_PATH} AND NOT "$ENV{NODE_PATH}" STREQUAL "")
      set(MORVEL_NODE_PATH "${MORVEL_NODE_PATH}:$ENV{NODE_PATH}")
    endif()
    set(MORVEL_WITH_NODE_PATH ${CMAKE_COMMAND} -E env NODE_PATH=${MORVEL_NODE_PATH})
    set(MORVEL_EDITOR_DIR ${CMAKE_BINARY_DIR}/editor)
    ExternalProject_Add(editor
      SOURCE_DIR ${CMAKE_SOURCE_DIR}
      BINARY_DIR ${MORVEL_EDITOR_DIR}
      CONFIGURE_COMMAND ${MORVEL_WITH_NODE_PATH} ${CMAKE_COMMAND} -S ${CMAKE_SOURCE_DIR} -B ${MORVEL_EDITOR_DIR}
                        -DMORVEL_BUILD=web -DCMAKE_TOOLCHAIN_FILE=${MORVEL_EMSCRIPTEN_TOOLCHAIN}
                        -DCMAKE_BUILD_TYPE=Release
      BUILD_COMMAND ${MORVEL_WITH_NODE_PATH} ${CMAKE_COMMAND} --build ${MORVEL_EDITOR_DIR}
      BUILD_ALWAYS ON
      INSTALL_COMMAND "")

    # The WebAssembly model against the native one on the same inputs: the
    # golden files, a table of damaged files, the settings reader's fuzz
    # seeds and whatever corpus a fuzz run left in this build.
    add_test(NAME editor.model_agreement
      COMMAND ${MORVEL_PYTHON3} ${CMAKE_SOURCE_DIR}/tests/editor/model_agreement.py
              $<TARGET_FILE:editor_model_dump> ${MORVEL_NODE} ${MORVEL_EDITOR_DIR}/morvel_model.js
              ${CMAKE_SOURCE_DIR}/tests/data/config ${CMAKE_SOURCE_DIR}/tests/fuzz/seeds/config_roundtrip
              ${CMAKE_BINARY_DIR}/fuzz-corpus/config_roundtrip)
    set_tests_properties(editor.model_agreement PROPERTIES RESOURCE_LOCK fuzz-corpus-config_roundtrip)
    add_test(NAME editor.model_smoke
      COMMAND ${MORVEL_NODE} ${CMAKE_SOURCE_DIR}/tests/editor/model_smoke.js ${MORVEL_EDITOR_DIR}/morvel_model.js)
    # Not a timed test: loads and frames in node, with the file's size.
    add_test(NAME bench.editor_model
      COMMAND ${MORVEL_NODE} ${CMAKE_SOURCE_DIR}/tests/bench/editor_model.js ${MORVEL_EDITOR_DIR}/morvel_model.js --quick)

    # The page around the model, and its tests in headless Chromium.
    set(MORVEL_EDITOR_MODEL_JS ${MORVEL_EDITOR_DIR}/morvel_model.js)
    set(MORVEL_EDITOR_MODEL_TARGET editor)
    include(${CMAKE_SOURCE_DIR}/cmake/editor_page.cmake)
  else()
    message(WARNING "emscripten or node not found: the settings editor's model is not built")
  endif()
endif()
