# The application bundle has the macOS layout, under one name, on every platform:
#   <build>/ZorvanAutoAssistant.app/Contents/Info.plist
#   <build>/ZorvanAutoAssistant.app/Contents/MacOS/AssistantShell
#   <build>/ZorvanAutoAssistant.app/Contents/Frameworks/<App library>
#   <build>/ZorvanAutoAssistant.app/Contents/Resources/platform-tools/adb
# CMake's own bundle support (MACOSX_BUNDLE) would name the bundle after the executable, so the
# bundle is laid out here instead: output folders and a generated Info.plist.
set(ZORVAN_BUNDLE_NAME "ZorvanAutoAssistant.app")
set(ZORVAN_BUNDLE_EXECUTABLE "AssistantShell")
set(ZORVAN_BUNDLE_DIR "${CMAKE_BINARY_DIR}/${ZORVAN_BUNDLE_NAME}")
set(ZORVAN_BUNDLE_MACOS_DIR "${ZORVAN_BUNDLE_DIR}/Contents/MacOS")
set(ZORVAN_BUNDLE_FRAMEWORKS_DIR "${ZORVAN_BUNDLE_DIR}/Contents/Frameworks")
set(ZORVAN_BUNDLE_TOOLS_DIR "${ZORVAN_BUNDLE_DIR}/Contents/Resources/platform-tools")
set(ZORVAN_BUNDLE_INFO_PLIST "${ZORVAN_BUNDLE_DIR}/Contents/Info.plist")

# Info.plist values (src/shell/Info.plist.in).
set(ZORVAN_BUNDLE_DISPLAY_NAME "Zorvan Auto 助手")
set(ZORVAN_BUNDLE_IDENTIFIER "com.orbelwick.zorvan.autoassistant")
# LSMinimumSystemVersion: the deployment target the build compiles for (see the root
# CMakeLists.txt), so that Finder refuses a system the binaries would not start on.
if(CMAKE_OSX_DEPLOYMENT_TARGET)
    set(ZORVAN_MACOS_MINIMUM "${CMAKE_OSX_DEPLOYMENT_TARGET}")
endif()

# Signing (macOS): "-" signs ad hoc, so that the build starts on Apple silicon as it is; a
# release names its "Developer ID Application: …" identity, which also turns on the hardened
# runtime and a secure time stamp. The bundled adb is signed with a Developer ID before its
# digest is taken (cmake/BundleAdb.cmake); an ad hoc build keeps the signature adb came with.
if(APPLE)
    set(ZORVAN_CODESIGN_IDENTITY "-" CACHE STRING "codesign identity for the bundle (- is ad hoc)")
    set(ZORVAN_CODESIGN_COMMAND codesign --force --sign "${ZORVAN_CODESIGN_IDENTITY}")
    if(NOT ZORVAN_CODESIGN_IDENTITY STREQUAL "-")
        list(APPEND ZORVAN_CODESIGN_COMMAND --options runtime --timestamp)
    endif()
endif()

# The adb that goes into the bundle: the real file behind the package manager's adb, which on
# Debian is /usr/bin/adb (a link into the adb package) and on macOS Homebrew's bin/adb (a link
# into the android-platform-tools cask). The bundle carries, and the digest table names, the
# file itself. A default found earlier goes stale when the package manager replaces adb
# (Homebrew keeps each version of the cask in a folder of its own): it is looked for again then.
# A path given by hand is kept, and reported below when it is wrong.
if(ZORVAN_BUNDLED_ADB STREQUAL _ZORVAN_DEFAULT_ADB AND NOT EXISTS "${ZORVAN_BUNDLED_ADB}")
    unset(ZORVAN_BUNDLED_ADB CACHE)
endif()
if(NOT ZORVAN_BUNDLED_ADB)
    if(APPLE)
        find_program(_zorvan_found_adb adb
            HINTS "$ENV{HOMEBREW_PREFIX}/bin" /opt/homebrew/bin /usr/local/bin)
        if(_zorvan_found_adb)
            file(REAL_PATH "${_zorvan_found_adb}" _zorvan_default_adb)
        endif()
    elseif(EXISTS /usr/bin/adb)
        file(REAL_PATH /usr/bin/adb _zorvan_default_adb)
    else()
        find_program(_zorvan_found_adb adb)
        if(_zorvan_found_adb)
            file(REAL_PATH "${_zorvan_found_adb}" _zorvan_default_adb)
        endif()
    endif()
    set(_ZORVAN_DEFAULT_ADB "${_zorvan_default_adb}" CACHE INTERNAL "the adb found by default")
endif()
set(ZORVAN_BUNDLED_ADB "${_zorvan_default_adb}" CACHE FILEPATH "adb executable to put into the bundle")
set(ZORVAN_BUNDLED_ADB_EXE "" CACHE FILEPATH "Windows adb.exe to put into the bundle (optional)")
set(ZORVAN_BUNDLED_ADBWINAPI "" CACHE FILEPATH "Windows AdbWinApi.dll to put into the bundle (optional)")
set(ZORVAN_BUNDLED_ADBWINUSBAPI "" CACHE FILEPATH "Windows AdbWinUsbApi.dll to put into the bundle (optional)")

if(NOT ZORVAN_BUNDLED_ADB OR NOT EXISTS "${ZORVAN_BUNDLED_ADB}")
    message(FATAL_ERROR "No adb to bundle: install Debian's adb package (apt-get install adb) or "
                        "Homebrew's android-platform-tools cask (brew install --cask "
                        "android-platform-tools), or set ZORVAN_BUNDLED_ADB to an adb file")
endif()
