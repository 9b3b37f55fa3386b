# Fuzz build: every file in tests/fuzz is a libFuzzer target over the portable
# core and the platform double, with ASan and UBSan.
set(MORVEL_SANITIZE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)

add_library(morvel_core STATIC ${MORVEL_PORTABLE_SOURCES})
target_include_directories(morvel_core PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_options(morvel_core PRIVATE -fsanitize=fuzzer-no-link,address,undefined)

file(GLOB MORVEL_DOUBLE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
add_library(morvel_platform_double STATIC ${MORVEL_DOUBLE_SOURCES})
target_include_directories(morvel_platform_double PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
target_compile_options(morvel_platform_double PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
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

file(GLOB MORVEL_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*.cpp)
foreach(source ${MORVEL_FUZZ_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source})
  target_compile_options(${name} PRIVATE ${MORVEL_SANITIZE})
  target_link_options(${name} PRIVATE ${MORVEL_SANITIZE})
  target_link_libraries(${name} PRIVATE morvel_platform_double)
endforeach()
