import QtQml

// What the dialogs read from the controller, with a sample log.
QtObject {
    property bool busy: false
    property var logLines: [
        "2024-05-01T10:00:00.120000  手机连接组件初始化成功",
        "2024-05-01T10:00:02.480000  检测到手机 Xiaomi 23127PN0CC（••••7F3A）",
        "2024-05-01T10:00:03.010000  Android 14，当前用户 0",
        "2024-05-01T10:00:03.650000  Zorvan 版本 4.6.0（1240），满足要求",
        "2024-05-01T10:00:05.200000  执行：adb -s ••••7F3A shell pm grant --user 0 com.orbelwick.zorvan android.permission.WRITE_SECURE_SETTINGS",
        "2024-05-01T10:00:05.900000  修复完成"
    ]
    property string diagnosticsText: logLines.join("\n")

    function revoke() {}
    function refresh(manual) {}
}
