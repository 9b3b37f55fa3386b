# The hosted tests beside another plugin: each scenario in a process of its
# own (a process that has made a few hundred devices runs out of memory in
# Wine's Direct3D), once as it is and once held to two cores, where the
# game's threads and the plugins' hooks contend for fewer processors; and
# the proxy d3d9.dll's test beside a proxy (beside_proxy.sh).
# The scenarios are the test source's BesideOthers tests (but the disabled).
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/beside_others_test.cpp scenario_lines
     REGEX "^TEST_F\\(BesideOthers, [A-Za-z]+\\)")
set(MORVEL_BESIDE_OTHERS_SCENARIOS)
foreach(line ${scenario_lines})
  string(REGEX REPLACE "^TEST_F\\(BesideOthers, ([A-Za-z]+)\\).*" "\\1" scenario "${line}")
  list(APPEND MORVEL_BESIDE_OTHERS_SCENARIOS ${scenario})
endforeach()
foreach(scenario ${MORVEL_BESIDE_OTHERS_SCENARIOS})
  foreach(cores all two)
    set(test wine.hosted.${name}.${scenario})
    set(command ${MORVEL_GTEST_WINE_RUN})
    if(cores STREQUAL "two")
      set(test ${test}.two_cores)
      set(command taskset -c 0,1 ${MORVEL_GTEST_WINE_RUN})
    endif()
    file(MAKE_DIRECTORY ${work}/${scenario}-${cores})
    add_test(NAME ${test}
      COMMAND ${command} ${MORVEL_CROSS_DIR}/bin/host_shell.exe ${MORVEL_CROSS_DIR}/bin/${name}_hosted_tests.dll
              --gtest_filter=BesideOthers.${scenario}
      WORKING_DIRECTORY ${work}/${scenario}-${cores})
    set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED wineprefix TIMEOUT 600)
  endforeach()
endforeach()
add_test(NAME wine.hosted.${name}.proxy_d3d9
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/beside_proxy.sh ${MORVEL_CROSS_DIR}/bin ${work}-proxy ${MORVEL_GTEST_WINE_RUN})
set_tests_properties(wine.hosted.${name}.proxy_d3d9 PROPERTIES FIXTURES_REQUIRED wineprefix TIMEOUT 600)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/beside_others_test.cpp)
