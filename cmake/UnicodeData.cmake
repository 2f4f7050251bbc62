# SPDX-License-Identifier: GPL-3.0-or-later
# The language-support maps live in a "Unicode" folder beside the program, in
# poppler-data's layout. The build copies them beside its executables; install
# puts them into the installed data folder.
set(VEXO_UNICODE_DIR ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Unicode)
set(VEXO_UNICODE_STAMP ${CMAKE_BINARY_DIR}/unicode-data.stamp)
add_custom_command(
  OUTPUT ${VEXO_UNICODE_STAMP}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${POPPLER_DATA_DIR} ${VEXO_UNICODE_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${VEXO_UNICODE_STAMP}
  COMMENT "Copying language-support maps into ${VEXO_UNICODE_DIR}"
  VERBATIM)
add_custom_target(vexo_unicode_data ALL DEPENDS ${VEXO_UNICODE_STAMP})
install(DIRECTORY ${POPPLER_DATA_DIR}/ DESTINATION ${VEXO_INSTALL_DATADIR}/Unicode)
# The maps' licence goes with them.
if(EXISTS /usr/share/doc/poppler-data/copyright)
  install(FILES /usr/share/doc/poppler-data/copyright DESTINATION share/doc/vexo-pdf-to-html
          RENAME copyright.poppler-data)
endif()

# Makes an executable depend on the data folder beside it.
function(vexo_needs_unicode_data target)
  add_dependencies(${target} vexo_unicode_data)
endfunction()
