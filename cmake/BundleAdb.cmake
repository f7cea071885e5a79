cmake_policy(SET CMP0007 NEW)
# Build step: copies the adb files into the bundle and writes the digest table of exactly
# the copied files. Run with -DTOOLS_DIR=... -DOUTPUT=... -DADB=... [-DADB_EXE= -DADBWINAPI= -DADBWINUSBAPI=]
# [-DCODESIGN_IDENTITY=...]. With a Developer ID identity (macOS releases) the adb copy is signed
# with it first, so that the table holds the digest of the file that ships; "-" or none keeps the
# signature that adb came with.
file(MAKE_DIRECTORY "${TOOLS_DIR}")
set(_entries "")
foreach(pair "adb|${ADB}" "adb.exe|${ADB_EXE}" "AdbWinApi.dll|${ADBWINAPI}" "AdbWinUsbApi.dll|${ADBWINUSBAPI}")
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 name)
    list(LENGTH pair n)
    if(n LESS 2)
        continue()
    endif()
    list(GET pair 1 source)
    if(source STREQUAL "")
        continue()
    endif()
    file(COPY_FILE "${source}" "${TOOLS_DIR}/${name}" ONLY_IF_DIFFERENT)
    file(CHMOD "${TOOLS_DIR}/${name}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    if(name STREQUAL "adb" AND CODESIGN_IDENTITY AND NOT CODESIGN_IDENTITY STREQUAL "-")
        execute_process(COMMAND codesign --force --options runtime --timestamp
                                --sign "${CODESIGN_IDENTITY}" "${TOOLS_DIR}/${name}"
                        COMMAND_ERROR_IS_FATAL ANY)
    endif()
    file(SHA256 "${TOOLS_DIR}/${name}" digest)
    string(APPEND _entries "    {QStringLiteral(\"${name}\"), QStringLiteral(\"${digest}\")},\n")
endforeach()
set(_content "// Generated at build time from the adb files copied into the bundle.\n#include \"AdbDigestTable.h\"\n\nconst QHash<QString, QString>& builtInAdbDigests()\n{\n    static const QHash<QString, QString> table{\n${_entries}    };\n    return table;\n}\n")
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" _old)
endif()
if(NOT _old STREQUAL _content)
    file(WRITE "${OUTPUT}" "${_content}")
endif()
