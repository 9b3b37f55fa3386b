# End-to-end scenarios: the host simulator loads the real MorvelPlugin.dll
# under Wine and Xvfb and drives it through a script; each scenario's checks
# read the simulator's trace, its screenshots and the files the plugin wrote.
# Every scenario runs for both host executables unless its file names the
# variants it is for in a line "# variants: ...".
file(GLOB MORVEL_E2E_SCENARIOS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/scenarios/*.py)
find_program(MORVEL_PYTHON3 python3 REQUIRED)
foreach(scenario ${MORVEL_E2E_SCENARIOS})
  get_filename_component(name ${scenario} NAME_WE)
  file(STRINGS ${scenario} variant_line REGEX "^# variants:")
  if(variant_line)
    string(REGEX REPLACE "^# variants:[ ]*" "" variants "${variant_line}")
    separate_arguments(variants)
  else()
    set(variants one zero)
  endif()
  foreach(variant ${variants})
    set(work ${CMAKE_BINARY_DIR}/e2e-work/${name}-${variant})
    add_test(NAME e2e.${name}.${variant}
      COMMAND ${MORVEL_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/harness.py
              ${name} ${variant} ${MORVEL_CROSS_DIR}/bin ${work} ${MORVEL_WINE_RUN})
    set_tests_properties(e2e.${name}.${variant} PROPERTIES FIXTURES_REQUIRED wineprefix TIMEOUT 600)
  endforeach()
endforeach()

add_test(NAME e2e.stand_in_exports COMMAND ${CMAKE_CURRENT_LIST_DIR}/stand_in_exports.sh ${MORVEL_CROSS_DIR}/bin)
