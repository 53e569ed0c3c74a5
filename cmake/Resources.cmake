# The string table of resources/zyra.rc as a generated C++ source. Call from
# the directory whose target compiles it (custom outputs are per directory).
set(ZYRA_RC ${CMAKE_CURRENT_LIST_DIR}/../resources/zyra.rc)
set(ZYRA_RC_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/RcStrings.cmake)
function(zyra_generate_strings out)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DRC=${ZYRA_RC} -DOUT=${out} -P ${ZYRA_RC_SCRIPT}
    DEPENDS ${ZYRA_RC} ${ZYRA_RC_SCRIPT}
    COMMENT "Generating the module string table")
endfunction()
