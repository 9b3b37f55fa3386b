# morvel_test_folders(<variable> <folder>): the names of the folders below
# <folder> that each hold one test program, that is all of them but support,
# which holds what the programs share. Both builds make their test programs
# from the same folders, the native build registers them with CTest.
function(morvel_test_folders variable folder)
  file(GLOB entries LIST_DIRECTORIES true CONFIGURE_DEPENDS ${folder}/*)
  set(names)
  foreach(entry ${entries})
    get_filename_component(name ${entry} NAME)
    if(IS_DIRECTORY ${entry} AND NOT name STREQUAL "support")
      list(APPEND names ${name})
    endif()
  endforeach()
  set(${variable} ${names} PARENT_SCOPE)
endfunction()
