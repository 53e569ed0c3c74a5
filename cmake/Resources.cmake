# The string table and the dialog templates of resources/zyra.rc as generated
# C++ sources. Call from the directory whose target compiles them (custom
# outputs are per directory).
set(ZYRA_RC ${CMAKE_CURRENT_LIST_DIR}/../resources/zyra.rc)
# The script's quoted includes are looked up below src/.
set(ZYRA_RC_INCLUDE ${CMAKE_CURRENT_LIST_DIR}/../src)
set(ZYRA_RC_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/RcStrings.cmake)
set(ZYRA_RC_DIALOG_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/RcDialogs.cmake)
set(ZYRA_RC_SYMBOL_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/RcSymbols.cmake)

# The script and the headers it includes, so editing an identifier regenerates.
set(ZYRA_RC_INPUTS ${ZYRA_RC} ${ZYRA_RC_SYMBOL_SCRIPT})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZYRA_RC})
file(STRINGS ${ZYRA_RC} zyra_rc_includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
foreach(line IN LISTS zyra_rc_includes)
  if(line MATCHES "\"([^\"]+)\"")
    list(APPEND ZYRA_RC_INPUTS ${ZYRA_RC_INCLUDE}/${CMAKE_MATCH_1})
  endif()
endforeach()

function(zyra_generate_strings out)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DRC=${ZYRA_RC} -DINCLUDE=${ZYRA_RC_INCLUDE} -DOUT=${out} -P ${ZYRA_RC_SCRIPT}
    DEPENDS ${ZYRA_RC_INPUTS} ${ZYRA_RC_SCRIPT}
    COMMENT "Generating the module string table")
endfunction()

function(zyra_generate_dialogs out)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DRC=${ZYRA_RC} -DINCLUDE=${ZYRA_RC_INCLUDE} -DOUT=${out} -P ${ZYRA_RC_DIALOG_SCRIPT}
    DEPENDS ${ZYRA_RC_INPUTS} ${ZYRA_RC_DIALOG_SCRIPT}
    COMMENT "Generating the module dialog templates")
endfunction()
