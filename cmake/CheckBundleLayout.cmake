# Checks that a build laid out the bundle that the README's run command starts, with the
# Info.plist that macOS reads (ctest: bundle_layout):
#   cmake -DBUILD_DIR=<build> -DAPP_LIBRARY=<file name> [-DVERIFY_SIGNATURE=ON] -P CheckBundleLayout.cmake
# Every problem is listed, not only the first.
set(_contents "${BUILD_DIR}/ZorvanAutoAssistant.app/Contents")
set(_problems "")

# <path below Contents>|<kind>: a program must be an executable file.
foreach(entry
        "MacOS/AssistantShell|program"
        "Frameworks/${APP_LIBRARY}|file"
        "Resources/platform-tools/adb|program"
        "Info.plist|file")
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 path)
    list(GET entry 1 kind)
    set(path "${_contents}/${path}")
    if(NOT EXISTS "${path}" OR IS_DIRECTORY "${path}")
        list(APPEND _problems "missing: ${path}")
    elseif(kind STREQUAL "program")
        execute_process(COMMAND test -x "${path}" RESULT_VARIABLE not_executable)
        if(not_executable)
            list(APPEND _problems "not executable: ${path}")
        endif()
    endif()
endforeach()

set(_plist_path "${_contents}/Info.plist")
if(EXISTS "${_plist_path}")
    file(READ "${_plist_path}" _plist)
    # <key>|<regular expression its string value must match>
    foreach(entry
            "CFBundleExecutable|^AssistantShell$"
            "CFBundleName|^Zorvan Auto 助手$"
            "CFBundleDisplayName|^Zorvan Auto 助手$"
            "CFBundleIdentifier|^[a-z]+(\\.[a-z]+)+$"
            "CFBundlePackageType|^APPL$"
            "CFBundleShortVersionString|^[0-9]+\\.[0-9]+\\.[0-9]+$"
            "LSMinimumSystemVersion|^[0-9]+\\.[0-9]+$")
        string(FIND "${entry}" "|" bar)
        string(SUBSTRING "${entry}" 0 ${bar} key)
        math(EXPR bar "${bar} + 1")
        string(SUBSTRING "${entry}" ${bar} -1 pattern)
        if(NOT _plist MATCHES "<key>${key}</key>[ \t\r\n]*<string>([^<]*)</string>")
            list(APPEND _problems "Info.plist has no string ${key}")
            continue()
        endif()
        set(value "${CMAKE_MATCH_1}")
        if(NOT value MATCHES "${pattern}")
            list(APPEND _problems "Info.plist ${key} is \"${value}\"")
        endif()
    endforeach()
    if(NOT _plist MATCHES "<key>NSHighResolutionCapable</key>[ \t\r\n]*<true/>")
        list(APPEND _problems "Info.plist does not declare NSHighResolutionCapable true")
    endif()
    if(_plist MATCHES "@[A-Za-z_]+@|\\$\\{")
        list(APPEND _problems "Info.plist keeps an unreplaced variable: ${CMAKE_MATCH_0}")
    endif()
endif()

if(VERIFY_SIGNATURE)
    execute_process(COMMAND codesign --verify --strict "${BUILD_DIR}/ZorvanAutoAssistant.app"
                    RESULT_VARIABLE unsigned ERROR_VARIABLE why)
    if(unsigned)
        list(APPEND _problems "the bundle's signature does not verify: ${why}")
    endif()
endif()

if(_problems)
    list(JOIN _problems "\n  " _text)
    message(FATAL_ERROR "The bundle is not laid out as the README's run command expects:\n  ${_text}")
endif()
message(STATUS "bundle layout as expected: ${BUILD_DIR}/ZorvanAutoAssistant.app")
