#pragma once

#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The simulated phone: what it reports about itself and the state its commands change.
// Loaded from a JSON scenario and patched at run time with the same keys.
struct PhoneScenario {
    // Where the permission's grant state appears in the package's dumpsys text.
    enum class PermissionLine {
        install,  // one "install permissions:" line without a user id (user 0's state)
        userId,   // one line per installed user, ending in ", userId=N"
        userBlock // a line under "runtime permissions:" in each installed user's block
    };
    // How `cmd package check-permission` and `pm check-permission` answer.
    enum class CheckAnswer { answers, unknownCommand };
    // How `pm grant` and `pm revoke` behave.
    enum class ChangeBehaviour { changes, securityException, ignored };
    // When a dropped connection ends: before the phone accepts the command's stream (adb says
    // "error: closed", exit 1) or after, with the command running (adb exits 0, prints nothing).
    enum class DropPoint { beforeAccept, afterAccept };
    // How far the phone takes adb's handshake: all the way, or it stops answering at one
    // point (adb lists the phone "connecting" or "authorizing") until released.
    enum class Handshake { answers, stallsAtConnect, stallsAtAuth };

    static constexpr auto packageId = "com.orbelwick.zorvan";
    static constexpr auto permission = "android.permission.WRITE_SECURE_SETTINGS";

    QString description;
    QMap<QString, QString> properties;
    // A whole `getprop` output as a real phone prints it (line ends, padding, values over
    // several lines kept); empty: made from `properties`.
    QString getpropText;
    QStringList features{QStringLiteral("shell_v2"), QStringLiteral("cmd")};
    bool authorized = true;
    Handshake handshake = Handshake::answers;
    int currentUser = 0;
    QStringList otherPackages;

    QSet<int> installedUsers{0};
    QSet<int> grantedUsers;
    QString versionName = QStringLiteral("4.6.0");
    qint64 versionCode = 1300;
    int minSdk = 24;
    int targetSdk = 34;
    bool declaresPermission = true;
    QList<PermissionLine> permissionLines{PermissionLine::install};
    // With userBlock: the users whose block holds the line; none set: every installed user.
    std::optional<QSet<int>> runtimeLineUsers;

    CheckAnswer cmdCheckPermission = CheckAnswer::answers;
    CheckAnswer pmCheckPermission = CheckAnswer::answers;
    ChangeBehaviour grant = ChangeBehaviour::changes;
    ChangeBehaviour revoke = ChangeBehaviour::changes;

    int delayMs = 0;
    int dropAfterCommands = -1; // the connection drops once, on command number N + 1; -1 never
    int dropCount = 1;          // commands in a row that drop from there (retries included)
    DropPoint dropPoint = DropPoint::beforeAccept;

    // Applies the keys present in `patch` over the current values, all or nothing.
    bool apply(const QJsonObject& patch, QString* error);
    QJsonObject toJson() const;

    // The CNXN payload: device::ro.product.name=…;ro.product.model=…;…;features=…
    QByteArray banner() const;
    // One property: from getpropText when it holds the key, else from `properties`.
    QString property(const QString& key) const;
    // `getprop` without arguments: getpropText, or "[key]: [value]" lines in key order.
    QString getpropOutput() const;
    // `dumpsys package <package>`.
    QString dumpsysPackageText(const QString& package) const;
    // Every user the phone has: user 0, the current user and the users the app knows.
    QList<int> users() const;
    bool isInstalled(int user) const { return installedUsers.contains(user); }
    bool isGranted(int user) const;
};
