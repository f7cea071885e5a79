cmake_policy(SET CMP0009 NEW)
# Signs an application bundle with codesign, inside out:
#   cmake -DBUNDLE=<path>.app -DIDENTITY=<identity, or - for ad hoc> [-DNESTED=ON] -P SignBundle.cmake
# NESTED=ON first signs every framework and dynamic library below Contents (what macdeployqt puts
# there); then the bundle itself is signed, which signs its main executable and seals Info.plist
# and the resources. The bundled adb is left as it is: its digest is compiled into the program
# (BundleAdb.cmake signs it before taking the digest when the identity is a Developer ID).
set(_codesign codesign --force --sign "${IDENTITY}")
if(NOT IDENTITY STREQUAL "-")
    list(APPEND _codesign --options runtime --timestamp)
endif()

if(NESTED)
    file(GLOB _frameworks LIST_DIRECTORIES true "${BUNDLE}/Contents/Frameworks/*.framework")
    file(GLOB_RECURSE _libraries "${BUNDLE}/Contents/*.dylib")
    set(_nested "")
    foreach(library IN LISTS _libraries)
        # A framework is signed as a whole; links are signed through their targets.
        if(IS_SYMLINK "${library}" OR library MATCHES "\\.framework/")
            continue()
        endif()
        list(APPEND _nested "${library}")
    endforeach()
    foreach(code IN LISTS _nested _frameworks)
        execute_process(COMMAND ${_codesign} "${code}" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
endif()

execute_process(COMMAND ${_codesign} "${BUNDLE}" COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND codesign --verify --strict "${BUNDLE}" COMMAND_ERROR_IS_FATAL ANY)
