# 32-bit build (gcc -m32): the instruction decoder compiled as the DLL compiles
# it (i686, SSE2 floating point, the same build type), its unit tests, its
# benchmark beside Zydis's speed, and the check of its lengths against Zydis
# over the code of Wine's 32-bit DLLs.
# The DLL's own code generation (cmake/cross.cmake): i686 with SSE2 floating
# point, not position-independent (the tool chain file).
add_compile_options(-msse2 -mfpmath=sse)

find_package(benchmark REQUIRED)
find_package(zydis REQUIRED)

add_library(morvel_decoder STATIC ${CMAKE_SOURCE_DIR}/src/hook/decoder.cpp)
target_include_directories(morvel_decoder PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_options(morvel_decoder PRIVATE ${MORVEL_WARNINGS})

# GoogleTest from the sources that Debian's googletest package installs, as
# the cross build does.
set(MORVEL_GTEST_SOURCE /usr/src/googletest/googletest CACHE PATH "GoogleTest sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${MORVEL_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

add_executable(decoder_tests
  ${CMAKE_SOURCE_DIR}/tests/unit/hook/decoder_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/unit/hook/decoder_model_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/unit/hook/opcode_flags_test.cpp)
target_compile_options(decoder_tests PRIVATE ${MORVEL_WARNINGS})
target_link_libraries(decoder_tests PRIVATE morvel_decoder gtest gtest_main)

add_executable(bench_decoder ${CMAKE_SOURCE_DIR}/tests/bench/decoder.cpp)
target_include_directories(bench_decoder PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(bench_decoder PRIVATE morvel_decoder benchmark::benchmark Zydis::Zydis)

add_executable(decoder_zydis_agreement ${CMAKE_SOURCE_DIR}/tests/decoder32/zydis_agreement.cpp)
target_include_directories(decoder_zydis_agreement PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_options(decoder_zydis_agreement PRIVATE ${MORVEL_WARNINGS})
target_link_libraries(decoder_zydis_agreement PRIVATE morvel_decoder Zydis::Zydis)
