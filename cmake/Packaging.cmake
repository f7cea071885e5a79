# Installation rules and packages: cpack --preset default (after building the default preset).
#   Linux: a .tar.gz of the bundle alone, and a .deb with the bundle in
#          /opt/zorvan-auto-assistant, a launcher link in /usr/bin and a desktop entry.
#   macOS: the .app with Qt deployed into it, in a DMG.
# `cmake --install` alone installs the bundle below its prefix and nothing else.
set(ZORVAN_PACKAGE_NAME "zorvan-auto-assistant")

set(CPACK_PACKAGE_NAME "${ZORVAN_PACKAGE_NAME}")
set(CPACK_PACKAGE_VENDOR "Orbelwick")
set(CPACK_PACKAGE_CONTACT "Zorvan Auto 助手 maintainers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Grants the Zorvan app WRITE_SECURE_SETTINGS on an Android phone over USB")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/packages")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/PackagingGenerators.cmake")
# Where the .deb puts the bundle (read by PackagingGenerators.cmake).
set(CPACK_ZORVAN_DEB_PREFIX "/opt/${ZORVAN_PACKAGE_NAME}")
# Strips the program and libApp only: the adb copy must stay byte-identical to its digest.
set(CPACK_STRIP_FILES ON)

set(_bundle "${ZORVAN_BUNDLE_NAME}/Contents")
install(TARGETS AssistantShell RUNTIME DESTINATION "${_bundle}/MacOS" COMPONENT bundle)
install(TARGETS App LIBRARY DESTINATION "${_bundle}/Frameworks" COMPONENT bundle)
install(DIRECTORY "${ZORVAN_BUNDLE_TOOLS_DIR}/" DESTINATION "${_bundle}/Resources/platform-tools"
        USE_SOURCE_PERMISSIONS COMPONENT bundle)

if(APPLE)
    install(FILES "${ZORVAN_BUNDLE_INFO_PLIST}" DESTINATION "${_bundle}" COMPONENT bundle)
    # Qt's frameworks, plugins and the QML modules that the UI imports go into the bundle
    # (macdeployqt also follows the libraries already in it, libApp among them); then everything
    # is signed again, since deploying and stripping rewrote the binaries.
    find_program(ZORVAN_MACDEPLOYQT macdeployqt HINTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}")
    install(CODE "
        set(_app \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${ZORVAN_BUNDLE_NAME}\")
        execute_process(COMMAND \"${ZORVAN_MACDEPLOYQT}\" \"\${_app}\"
                            \"-qmldir=${PROJECT_SOURCE_DIR}/src\"
                        COMMAND_ERROR_IS_FATAL ANY)
        execute_process(COMMAND \"${CMAKE_COMMAND}\" \"-DBUNDLE=\${_app}\"
                            \"-DIDENTITY=${ZORVAN_CODESIGN_IDENTITY}\" -DNESTED=ON
                            -P \"${PROJECT_SOURCE_DIR}/cmake/SignBundle.cmake\"
                        COMMAND_ERROR_IS_FATAL ANY)"
            COMPONENT bundle)
    set(CPACK_GENERATOR DragNDrop)
    set(CPACK_DMG_VOLUME_NAME "Zorvan Auto 助手")
    set(CPACK_DMG_FORMAT UDZO)
    set(CPACK_PACKAGE_FILE_NAME "ZorvanAutoAssistant-${PROJECT_VERSION}")
    include(CPack)
    return()
endif()

# Desktop integration for the .deb.
set(_program "${CPACK_ZORVAN_DEB_PREFIX}/${_bundle}/MacOS/AssistantShell")
set(_desktop_dir "${CMAKE_BINARY_DIR}/packaging")
file(MAKE_DIRECTORY "${_desktop_dir}")
file(CREATE_LINK "${_program}" "${_desktop_dir}/${ZORVAN_PACKAGE_NAME}" SYMBOLIC)
file(WRITE "${_desktop_dir}/${ZORVAN_PACKAGE_NAME}.desktop" "[Desktop Entry]
Type=Application
Name=Zorvan Auto 助手
Comment=${CPACK_PACKAGE_DESCRIPTION_SUMMARY}
Exec=${_program}
Icon=${ZORVAN_PACKAGE_NAME}
Terminal=false
Categories=Utility;
")
install(FILES "${_desktop_dir}/${ZORVAN_PACKAGE_NAME}" DESTINATION /usr/bin
        COMPONENT desktop EXCLUDE_FROM_ALL)
install(FILES "${_desktop_dir}/${ZORVAN_PACKAGE_NAME}.desktop"
        DESTINATION /usr/share/applications COMPONENT desktop EXCLUDE_FROM_ALL)
install(FILES "${PROJECT_SOURCE_DIR}/assets/images/zorvan_auto_assistant_logo.png"
        DESTINATION /usr/share/icons/hicolor/128x128/apps
        RENAME "${ZORVAN_PACKAGE_NAME}.png" COMPONENT desktop EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR TGZ DEB)
set(CPACK_COMPONENTS_ALL bundle desktop)
set(CPACK_PACKAGE_FILE_NAME "${ZORVAN_PACKAGE_NAME}-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the shared-library scan cannot see: the QML modules and platform plugins that are
# loaded at run time, the Chinese font, and adb, whose package brings the android-lib*
# libraries that the bundled adb links.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-templates, \
qml6-module-qtquick-layouts, qml6-module-qtquick-window, qml6-module-qtqml-workerscript, \
qml6-module-qtquick-shapes, qt6-qpa-plugins, fonts-noto-cjk, adb")
# The long description under the summary line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Finds the phone with the adb it carries, checks the Zorvan app's version, grants \
android.permission.WRITE_SECURE_SETTINGS for the phone's current user and verifies it.")
include(CPack)
