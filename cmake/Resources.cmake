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

# One table of the script: script turns it into out.
function(zyra_generate_rc_table out script what)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DRC=${ZYRA_RC} -DINCLUDE=${ZYRA_RC_INCLUDE} -DOUT=${out} -P ${script}
    DEPENDS ${ZYRA_RC_INPUTS} ${script}
    COMMENT "Generating the module ${what}")
endfunction()

function(zyra_generate_strings out)
  zyra_generate_rc_table(${out} ${ZYRA_RC_SCRIPT} "string table")
endfunction()

function(zyra_generate_dialogs out)
  zyra_generate_rc_table(${out} ${ZYRA_RC_DIALOG_SCRIPT} "dialog templates")
endfunction()
