# Cross build for 32-bit Windows: MorvelPlugin.dll, the Wine test programs and
# the tools. SSE2 floating point, so that float results match the native build;
# the C and C++ runtimes are linked in, so the DLL imports only system DLLs and
# d3dx9_43.dll.
set(MORVEL_CROSS_FLAGS -msse2 -mfpmath=sse)
set(MORVEL_STATIC_RUNTIME -static -static-libgcc -static-libstdc++)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
enable_language(RC)
add_compile_options(${MORVEL_CROSS_FLAGS})
# The paths that the DLL's code holds (assertions, debugging information)
# name the source tree "." and the build tree "build", so that where a tree
# is checked out and built does not change the DLL.
set(MORVEL_PATH_MAPS -ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)
add_link_options(${MORVEL_STATIC_RUNTIME})

add_library(morvel_core_objects OBJECT ${MORVEL_CORE_SOURCES})
target_include_directories(morvel_core_objects PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_options(morvel_core_objects PRIVATE ${MORVEL_WARNINGS} ${MORVEL_PATH_MAPS})

file(GLOB MORVEL_WIN32_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/win32/*.cpp)
add_library(morvel_win32_objects OBJECT ${MORVEL_WIN32_SOURCES})
target_include_directories(morvel_win32_objects PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_options(morvel_win32_objects PRIVATE ${MORVEL_WARNINGS} ${MORVEL_PATH_MAPS})

set(MORVEL_SYSTEM_LIBRARIES d3dx9_43 d3d9 user32 kernel32)

# The core and the Win32 platform layer as one static library, for the test
# programs that exercise the shipped code.
add_library(morvel_windows STATIC $<TARGET_OBJECTS:morvel_core_objects> $<TARGET_OBJECTS:morvel_win32_objects>)
target_include_directories(morvel_windows PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(morvel_windows PUBLIC ${MORVEL_SYSTEM_LIBRARIES})

add_library(MorvelPlugin SHARED $<TARGET_OBJECTS:morvel_core_objects> $<TARGET_OBJECTS:morvel_win32_objects>
  ${CMAKE_SOURCE_DIR}/src/platform/win32/version_info.rc)
set_target_properties(MorvelPlugin PROPERTIES PREFIX "" OUTPUT_NAME MorvelPlugin)
# The same commit gives the same DLL, wherever it is built: no link time in
# the header, and the build's own folders are not written into the code.
target_link_options(MorvelPlugin PRIVATE -Wl,--no-insert-timestamp)
target_link_libraries(MorvelPlugin PRIVATE ${MORVEL_SYSTEM_LIBRARIES})

# GoogleTest for the Wine programs, built with the cross tool chain from the
# sources that Debian's googletest package installs.
set(MORVEL_GTEST_SOURCE /usr/src/googletest/googletest CACHE PATH "GoogleTest sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${MORVEL_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

file(GLOB MORVEL_WINE_SUPPORT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/wine/support/*.cpp)
add_library(morvel_wine_support STATIC ${MORVEL_WINE_SUPPORT_SOURCES})
target_include_directories(morvel_wine_support PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(morvel_wine_support PUBLIC gtest d3d9 user32)

# One Wine test program per folder of tests/wine.
morvel_test_folders(MORVEL_WINE_NAMES ${CMAKE_SOURCE_DIR}/tests/wine)
foreach(name ${MORVEL_WINE_NAMES})
  set(dir ${CMAKE_SOURCE_DIR}/tests/wine/${name})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.S)
  add_executable(${name}_wine_tests ${sources})
  target_compile_options(${name}_wine_tests PRIVATE ${MORVEL_WARNINGS})
  target_link_libraries(${name}_wine_tests PRIVATE morvel_wine_support morvel_windows)
  add_dependencies(${name}_wine_tests MorvelPlugin)
endforeach()

# Hosted test libraries: each folder of tests/hosted (but support) becomes a
# DLL that tools/host_shell loads in the place of the game's own code, so that
# the fixed addresses of the game are there to be filled in. They load the
# real MorvelPlugin.dll; they link none of its code. The chain's table of
# detours (data alone) tells them which entries the plugin patches.
# The tests' own second plugin, which some of them load beside it the way
# other plugins and overlays hook the same entries.
add_subdirectory(${CMAKE_SOURCE_DIR}/tests/other_plugin ${CMAKE_BINARY_DIR}/other_plugin)
# What they share (tests/hosted/support): the game's image, its services,
# its device and frames, the folders and files. Every library compiles the
# entry, HostMain, itself: nothing refers to it, so a static library would
# leave it out.
set(MORVEL_HOSTED_MAIN ${CMAKE_SOURCE_DIR}/tests/hosted/support/hosted_main.cpp)
file(GLOB MORVEL_HOSTED_SUPPORT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/hosted/support/*.cpp)
list(REMOVE_ITEM MORVEL_HOSTED_SUPPORT_SOURCES ${MORVEL_HOSTED_MAIN})
add_library(morvel_hosted_support STATIC ${MORVEL_HOSTED_SUPPORT_SOURCES})
target_compile_options(morvel_hosted_support PRIVATE ${MORVEL_WARNINGS})
target_link_libraries(morvel_hosted_support PUBLIC morvel_wine_support d3d9 user32 kernel32)
morvel_test_folders(MORVEL_HOSTED_NAMES ${CMAKE_SOURCE_DIR}/tests/hosted)
foreach(name ${MORVEL_HOSTED_NAMES})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/hosted/${name}/*.cpp)
  add_library(${name}_hosted_tests SHARED ${sources} ${MORVEL_HOSTED_MAIN})
  set_target_properties(${name}_hosted_tests PROPERTIES PREFIX "")
  target_compile_options(${name}_hosted_tests PRIVATE ${MORVEL_WARNINGS})
  target_include_directories(${name}_hosted_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name}_hosted_tests PRIVATE morvel_hosted_support)
  add_dependencies(${name}_hosted_tests MorvelPlugin host_shell OtherPlugin proxy_d3d9)
endforeach()

# Hosted test libraries that fault or end the process in a test: their runs
# show that such an end is counted as a failure (tests/hosted/shell/faults).
file(GLOB MORVEL_HOSTED_FAULTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/hosted/shell/faults/*.cpp)
foreach(source ${MORVEL_HOSTED_FAULTS})
  get_filename_component(stem ${source} NAME_WE)
  add_library(${stem}_hosted_fault SHARED ${source} ${MORVEL_HOSTED_MAIN})
  set_target_properties(${stem}_hosted_fault PROPERTIES PREFIX "")
  target_compile_options(${stem}_hosted_fault PRIVATE ${MORVEL_WARNINGS})
  target_include_directories(${stem}_hosted_fault PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${stem}_hosted_fault PRIVATE morvel_hosted_support)
  add_dependencies(${stem}_hosted_fault host_shell)
endforeach()

# Tools that are not shipped in the DLL: each folder of tools/ with a
# CMakeLists.txt.
file(GLOB MORVEL_TOOL_DIRS LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/*)
foreach(dir ${MORVEL_TOOL_DIRS})
  if(EXISTS ${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endforeach()
