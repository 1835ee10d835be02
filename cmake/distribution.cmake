# The distribution as a user gets it: setup.exe beside the folder "Files" with the suite's
# programs and the FTP server's read-me, in build/dist/, and the same packed in
# build/Vorlant-setup.zip (setup.exe and Files/ at the zip's root). Included after every
# program's folder: a program it ships that the build does not make stops the configuration,
# so no zip goes out without it.
set(DIST_DIR ${CMAKE_BINARY_DIR}/dist)
set(DIST_ZIP ${CMAKE_BINARY_DIR}/Vorlant-setup.zip)
set(DIST_README_SOURCE ${PROJECT_SOURCE_DIR}/dist/Nuvalox_Read_me.txt)
set(DIST_README ${CMAKE_BINARY_DIR}/dist-parts/Nuvalox_Read_me.txt)

# The read-me is kept in UTF-8 here; setup shows it as a plain text of code page 1251 with CR LF.
add_custom_command(OUTPUT ${DIST_README}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/dist-parts
  COMMAND sh -c "sed 's/$/\\r/' \"$0\" | iconv -f UTF-8 -t CP1251 >\"$1\"" ${DIST_README_SOURCE} ${DIST_README}
  DEPENDS ${DIST_README_SOURCE}
  VERBATIM)

set(dist_programs setup Vorlant WENDRIX Quillarn)
foreach(program IN LISTS dist_programs)
  if(NOT TARGET ${program})
    message(FATAL_ERROR "The distribution ships ${program}, which this build does not make")
  endif()
endforeach()
set(dist_copies
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:setup> ${DIST_DIR}/setup.exe
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Vorlant> ${DIST_DIR}/Files/Vorlant.exe
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:WENDRIX> ${DIST_DIR}/Files/WENDRIX.exe
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Quillarn> ${DIST_DIR}/Files/Quillarn.exe
  COMMAND ${CMAKE_COMMAND} -E copy ${DIST_README} ${DIST_DIR}/Files/Nuvalox_Read_me.txt)

add_custom_command(OUTPUT ${DIST_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${DIST_DIR} ${DIST_ZIP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DIST_DIR}/Files
  ${dist_copies}
  COMMAND ${CMAKE_COMMAND} -E chdir ${DIST_DIR} ${CMAKE_COMMAND} -E tar cf ${DIST_ZIP} --format=zip setup.exe Files
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS ${dist_programs} ${DIST_README}
  COMMENT "Distribution folder dist/ and Vorlant-setup.zip"
  VERBATIM)
add_custom_target(distribution ALL DEPENDS ${DIST_ZIP})
