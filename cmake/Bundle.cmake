# The application bundle has the macOS layout on every platform:
#   <bundle>/Contents/MacOS/AssistantShell
#   <bundle>/Contents/Frameworks/<App library>
#   <bundle>/Contents/Resources/platform-tools/adb
if(APPLE)
    # CMake's bundle support names the bundle after the executable.
    set(ZORVAN_BUNDLE_NAME "AssistantShell.app")
else()
    set(ZORVAN_BUNDLE_NAME "ZorvanAutoAssistant.app")
endif()
set(ZORVAN_BUNDLE_DIR "${CMAKE_BINARY_DIR}/${ZORVAN_BUNDLE_NAME}")
set(ZORVAN_BUNDLE_MACOS_DIR "${ZORVAN_BUNDLE_DIR}/Contents/MacOS")
set(ZORVAN_BUNDLE_FRAMEWORKS_DIR "${ZORVAN_BUNDLE_DIR}/Contents/Frameworks")
set(ZORVAN_BUNDLE_TOOLS_DIR "${ZORVAN_BUNDLE_DIR}/Contents/Resources/platform-tools")

# The adb that goes into the bundle. Debian's /usr/bin/adb is a link to the real binary;
# the bundle carries (and the digest table names) the file itself.
if(NOT ZORVAN_BUNDLED_ADB)
    if(EXISTS /usr/bin/adb)
        file(REAL_PATH /usr/bin/adb _zorvan_default_adb)
    else()
        find_program(_zorvan_found_adb adb)
        if(_zorvan_found_adb)
            file(REAL_PATH "${_zorvan_found_adb}" _zorvan_default_adb)
        endif()
    endif()
endif()
set(ZORVAN_BUNDLED_ADB "${_zorvan_default_adb}" CACHE FILEPATH "adb executable to put into the bundle")
set(ZORVAN_BUNDLED_ADB_EXE "" CACHE FILEPATH "Windows adb.exe to put into the bundle (optional)")
set(ZORVAN_BUNDLED_ADBWINAPI "" CACHE FILEPATH "Windows AdbWinApi.dll to put into the bundle (optional)")
set(ZORVAN_BUNDLED_ADBWINUSBAPI "" CACHE FILEPATH "Windows AdbWinUsbApi.dll to put into the bundle (optional)")

if(NOT ZORVAN_BUNDLED_ADB OR NOT EXISTS "${ZORVAN_BUNDLED_ADB}")
    message(FATAL_ERROR "No adb to bundle: install Debian's adb package or set ZORVAN_BUNDLED_ADB")
endif()
