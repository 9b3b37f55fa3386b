# The hosted tests beside another plugin run three times: as they are; held
# to two cores, where the game's threads and the plugins' hooks contend for
# fewer processors; and beside a proxy d3d9.dll (beside_proxy.sh).
add_test(NAME wine.hosted.${name}
  COMMAND ${MORVEL_WINE_RUN} ${MORVEL_CROSS_DIR}/bin/host_shell.exe ${MORVEL_CROSS_DIR}/bin/${name}_hosted_tests.dll
  WORKING_DIRECTORY ${work})
file(MAKE_DIRECTORY ${work}-two-cores)
add_test(NAME wine.hosted.${name}.two_cores
  COMMAND taskset -c 0,1 ${MORVEL_WINE_RUN} ${MORVEL_CROSS_DIR}/bin/host_shell.exe
          ${MORVEL_CROSS_DIR}/bin/${name}_hosted_tests.dll
  WORKING_DIRECTORY ${work}-two-cores)
add_test(NAME wine.hosted.${name}.proxy_d3d9
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/beside_proxy.sh ${MORVEL_CROSS_DIR}/bin ${work}-proxy ${MORVEL_WINE_RUN})
set_tests_properties(wine.hosted.${name} wine.hosted.${name}.two_cores wine.hosted.${name}.proxy_d3d9
  PROPERTIES FIXTURES_REQUIRED wineprefix TIMEOUT 900)
