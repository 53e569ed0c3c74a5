# `cmake --install` lays out a usable tree without the Windows installer:
#   bin/                       zyrash, zyrareg, zyracapture, zyrastatus and the module beside zyrash
#   share/zyra/help/           the help pages and the operation reference the help launcher opens
#   lib/zyra/simulators/<family>/
#                              the simulated vendor libraries, apart from the module, so that only a
#                              deliberate `zyrareg add` points a family at one
# The help launcher looks in share/zyra/help of the prefix configured here
# when no installation is recorded in the registry.
include(GNUInstallDirs)
install(TARGETS zyrash zyrareg zyracapture zyrastatus RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS zyra LIBRARY DESTINATION ${CMAKE_INSTALL_BINDIR} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set(zyra_help_destination ${CMAKE_INSTALL_DATADIR}/zyra/help)
file(GLOB zyra_help_pages CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/help/*.html ${CMAKE_SOURCE_DIR}/docs/help/*.css)
install(FILES ${zyra_help_pages} ${CMAKE_SOURCE_DIR}/docs/reference/ZYRAOperations.html
              ${ZYRA_OPERATION_REFERENCE} ${ZYRA_STATES_SVG}
        DESTINATION ${zyra_help_destination})
# Each simulated library installs itself (zyra_simulated_library).
