# What `cmake --install` puts on the system, and so what the Debian package
# holds: the programs, the desktop entry, the icons, the AppStream metadata and
# the manual pages. Included at the end of the top-level CMakeLists, once
# every program target exists, so a program that is not built is not listed.

set(VITRELL_DATA_DIR ${PROJECT_SOURCE_DIR}/data)
set(VITRELL_GENERATED_DATA_DIR ${PROJECT_BINARY_DIR}/data)

if(TARGET vitrell-cli)
    # The metadata names every program the package provides; the program
    # itself is installed by cli/CMakeLists.txt.
    set(VITRELL_CLI_PROVIDES "\n    <binary>vitrell-cli</binary>")
    configure_file(${PROJECT_SOURCE_DIR}/man/vitrell-cli.1.in
        ${VITRELL_GENERATED_DATA_DIR}/vitrell-cli.1 @ONLY)
    install(FILES ${VITRELL_GENERATED_DATA_DIR}/vitrell-cli.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
    set(VITRELL_CLI_PROVIDES "")
endif()

if(TARGET vitrell)
    install(TARGETS vitrell RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${VITRELL_DATA_DIR}/${VITRELL_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    configure_file(${VITRELL_DATA_DIR}/${VITRELL_APP_ID}.metainfo.xml.in
        ${VITRELL_GENERATED_DATA_DIR}/${VITRELL_APP_ID}.metainfo.xml @ONLY)
    install(FILES ${VITRELL_GENERATED_DATA_DIR}/${VITRELL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(DIRECTORY ${VITRELL_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
    configure_file(${PROJECT_SOURCE_DIR}/man/vitrell.1.in
        ${VITRELL_GENERATED_DATA_DIR}/vitrell.1 @ONLY)
    install(FILES ${VITRELL_GENERATED_DATA_DIR}/vitrell.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
