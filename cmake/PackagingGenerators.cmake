# Per-generator settings, read by cpack (CPACK_PROJECT_CONFIG_FILE).
if(CPACK_GENERATOR STREQUAL "DEB")
    # The bundle goes to /opt/zorvan-auto-assistant; the desktop files name absolute places,
    # which only a DESTDIR installation keeps inside the package.
    set(CPACK_SET_DESTDIR ON)
    set(CPACK_INSTALL_PREFIX "${CPACK_ZORVAN_DEB_PREFIX}")
    set(CPACK_DEB_COMPONENT_INSTALL ON)
    set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
elseif(CPACK_GENERATOR STREQUAL "TGZ")
    # The archive holds the bundle alone: unpack it anywhere and start
    # ZorvanAutoAssistant.app/Contents/MacOS/AssistantShell.
    set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
    set(CPACK_COMPONENTS_ALL bundle)
    set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
endif()
