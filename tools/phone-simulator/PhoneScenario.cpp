/*
 * Holds the settings of a simulated phone, changes them through JSON patches and renders them as
 * the text a real phone would print. A patch enters through apply, which looks up a setter for
 * each key; the setters use small typed readers that either store a value or explain what they
 * expected. toJson writes the same keys back, with enums named from the same tables. The remaining
 * methods only read the settings: property feeds the connection banner, while users and isGranted
 * decide what the package dump says about each user.
 */
#include "PhoneScenario.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// Android user ids are small; the bound only keeps garbage out.
constexpr int maxUserId = 999999;
constexpr int maxDelayMs = 10 * 60 * 1000;

// One table per enum serves both directions, readEnum for parsing and nameOf for writing, so the
// names cannot drift apart. A new enum value needs a row here to be read or written.
template <typename E> struct EnumName {
    E value;
    const char* name;
};

constexpr EnumName<PhoneScenario::PermissionLine> permissionLineNames[] = {
    {PhoneScenario::PermissionLine::install, "install"},
    {PhoneScenario::PermissionLine::userId, "userId"},
    {PhoneScenario::PermissionLine::userBlock, "userBlock"},
};
constexpr EnumName<PhoneScenario::CheckAnswer> checkAnswerNames[] = {
    {PhoneScenario::CheckAnswer::answers, "answers"},
    {PhoneScenario::CheckAnswer::unknownCommand, "unknownCommand"},
};
constexpr EnumName<PhoneScenario::ChangeBehaviour> changeBehaviourNames[] = {
    {PhoneScenario::ChangeBehaviour::changes, "changes"},
    {PhoneScenario::ChangeBehaviour::securityException, "securityException"},
    {PhoneScenario::ChangeBehaviour::ignored, "ignored"},
};
constexpr EnumName<PhoneScenario::DropPoint> dropPointNames[] = {
    {PhoneScenario::DropPoint::beforeAccept, "beforeAccept"},
    {PhoneScenario::DropPoint::afterAccept, "afterAccept"},
};

constexpr EnumName<PhoneScenario::Handshake> handshakeNames[] = {
    {PhoneScenario::Handshake::answers, "answers"},
    {PhoneScenario::Handshake::stallsAtConnect, "stallsAtConnect"},
    {PhoneScenario::Handshake::stallsAtAuth, "stallsAtAuth"},
};

// A value without a row gives a null string, which readEnum would not take back.
template <typename E, std::size_t N> QString nameOf(const EnumName<E> (&names)[N], E value) {
    for (const auto& n : names) {
        if (n.value == value)
            return QString::fromLatin1(n.name);
    }
    return {};
}

// Matches names exactly, including case. On failure *out keeps its value and the error lists the
// names that would have worked, taken from the table itself.
template <typename E, std::size_t N>
bool readEnum(const QJsonValue& v, const EnumName<E> (&names)[N], E* out, QString* error) {
    const QString text = v.toString();
    for (const auto& n : names) {
        // toString() turns a non-string into an empty string, so the type is tested as well as the
        // text.
        if (v.isString() && text == QLatin1String(n.name)) {
            *out = n.value;
            return true;
        }
    }
    QStringList allowed;
    for (const auto& n : names)
        allowed << QString::fromLatin1(n.name);
    *error = QStringLiteral("expected one of ") + allowed.join(QStringLiteral(", "));
    return false;
}

// Strict on purpose of type: 1 and "true" are both refused. Like the other readers, it writes *out
// only on success and *error only on failure, and needs both pointers.
bool readBool(const QJsonValue& v, bool* out, QString* error) {
    if (!v.isBool()) {
        *error = QStringLiteral("expected true or false");
        return false;
    }
    *out = v.toBool();
    return true;
}

bool readString(const QJsonValue& v, QString* out, QString* error) {
    if (!v.isString()) {
        *error = QStringLiteral("expected a string");
        return false;
    }
    *out = v.toString();
    return true;
}

// Reads a whole number within min and max, both included. JSON numbers arrive as doubles, so a
// fraction is found by a round trip through qint64: 2.5 becomes 2, which differs, and is refused,
// while 2.0 passes.
template <typename Int>
bool readInt(const QJsonValue& v, qint64 min, qint64 max, Int* out, QString* error) {
    const double d = v.toDouble();
    if (!v.isDouble() || d != static_cast<double>(static_cast<qint64>(d)) ||
        d < static_cast<double>(min) || d > static_cast<double>(max)) {
        *error = QStringLiteral("expected a whole number from %1 to %2").arg(min).arg(max);
        return false;
    }
    *out = static_cast<Int>(d);
    return true;
}

bool readStringList(const QJsonValue& v, QStringList* out, QString* error) {
    if (!v.isArray()) {
        *error = QStringLiteral("expected a list of strings");
        return false;
    }
    // Collected in a local list, so that a wrong item further on, as in ["a", 1], leaves *out as
    // it was.
    QStringList list;
    for (const QJsonValue& item : v.toArray()) {
        if (!item.isString()) {
            *error = QStringLiteral("expected a list of strings");
            return false;
        }
        list << item.toString();
    }
    *out = list;
    return true;
}

bool readUsers(const QJsonValue& v, QSet<int>* out, QString* error) {
    if (!v.isArray()) {
        *error = QStringLiteral("expected a list of user ids");
        return false;
    }
    // A set, so repeated ids collapse: [0, 10, 10] gives users 0 and 10. An empty list is valid
    // and means no users.
    QSet<int> users;
    for (const QJsonValue& item : v.toArray()) {
        int user = 0;
        // The message for a bad id is the one readInt wrote, with the permitted range.
        if (!readInt(item, 0, maxUserId, &user, error))
            return false;
        users.insert(user);
    }
    *out = users;
    return true;
}

// A QSet has no dependable order; sorting makes equal sets give equal JSON, here [0, 10] however
// the ids were inserted.
QJsonArray usersToJson(const QSet<int>& users) {
    QList<int> sorted(users.begin(), users.end());
    std::sort(sorted.begin(), sorted.end());
    QJsonArray array;
    for (int u : sorted)
        array.append(u);
    return array;
}

using Setter = std::function<bool(PhoneScenario&, const QJsonValue&, QString*)>;

// Changes only the keys present in the object; the other app settings stay. A failure part of the
// way through leaves earlier keys already changed in s, which is why apply hands in a copy.
bool applyApp(PhoneScenario& s, const QJsonValue& value, QString* error) {
    if (!value.isObject()) {
        *error = QStringLiteral("expected an object");
        return false;
    }
    const QJsonObject app = value.toObject();
    for (auto it = app.begin(); it != app.end(); ++it) {
        const QString key = it.key();
        const QJsonValue v = it.value();
        // Starts as false so that branches which only set an error, such as the unknown key, reach
        // the common failure exit below.
        bool ok = false;
        if (key == QLatin1String("installedUsers")) {
            ok = readUsers(v, &s.installedUsers, error);
        } else if (key == QLatin1String("grantedUsers")) {
            ok = readUsers(v, &s.grantedUsers, error);
        } else if (key == QLatin1String("versionName")) {
            ok = readString(v, &s.versionName, error);
        } else if (key == QLatin1String("versionCode")) {
            // The bound of 2^52 lies within the range where a double holds every whole number
            // exactly, so the code survives the trip through JSON unchanged.
            ok = readInt(v, 0, qint64(1) << 52, &s.versionCode, error);
        } else if (key == QLatin1String("minSdk")) {
            ok = readInt(v, 1, 1000, &s.minSdk, error);
        } else if (key == QLatin1String("targetSdk")) {
            ok = readInt(v, 1, 1000, &s.targetSdk, error);
        } else if (key == QLatin1String("declaresPermission")) {
            ok = readBool(v, &s.declaresPermission, error);
        } else if (key == QLatin1String("runtimeLineUsers")) {
            // Null and an empty list differ: null removes the restriction, so each installed
            // user's block may carry the permission line, while [] leaves the line out of all of
            // them.
            if (v.isNull()) {
                s.runtimeLineUsers.reset();
                ok = true;
            } else {
                QSet<int> users;
                ok = readUsers(v, &users, error);
                if (ok)
                    s.runtimeLineUsers = users;
            }
        } else if (key == QLatin1String("permissionLines")) {
            if (!v.isArray()) {
                *error = QStringLiteral("expected a list");
            } else {
                QList<PhoneScenario::PermissionLine> lines;
                // True before the loop, so an empty list is accepted and switches off every form
                // of the permission line.
                ok = true;
                for (const QJsonValue& item : v.toArray()) {
                    PhoneScenario::PermissionLine line{};
                    ok = readEnum(item, permissionLineNames, &line, error);
                    if (!ok)
                        break;
                    lines << line;
                }
                // Stored only when every item was read; one unknown name keeps the previous lines.
                if (ok)
                    s.permissionLines = lines;
            }
        } else {
            *error = QStringLiteral("unknown key");
        }
        // Puts the path in front, giving for example "app.minSdk: expected a whole number from 1
        // to 1000".
        if (!ok) {
            *error = QStringLiteral("app.") + key + QStringLiteral(": ") + *error;
            return false;
        }
    }
    return true;
}

// Merges into the existing properties instead of replacing them: a string adds or overwrites, null
// removes, and keys not mentioned stay. So {"a": "1", "b": null} sets a, drops b and leaves c
// alone.
bool applyProperties(PhoneScenario& s, const QJsonValue& value, QString* error) {
    if (!value.isObject()) {
        *error = QStringLiteral("expected an object of strings");
        return false;
    }
    const QJsonObject props = value.toObject();
    for (auto it = props.begin(); it != props.end(); ++it) {
        if (it.value().isNull()) {
            // Removing a property that does not exist is no error.
            s.properties.remove(it.key());
        } else if (it.value().isString()) {
            s.properties.insert(it.key(), it.value().toString());
        } else {
            *error = it.key() + QStringLiteral(": expected a string, or null to remove it");
            return false;
        }
    }
    return true;
}

// Maps each top-level key to the function that reads it. The table is built on the first call and
// shared by later ones. A setting added here needs its counterpart in toJson under the same key,
// or it can be set but not seen.
const QMap<QString, Setter>& setters() {
    static const QMap<QString, Setter> table{
        {QStringLiteral("description"),
         [](PhoneScenario& s, const QJsonValue& v, QString* e) {
             return readString(v, &s.description, e);
         }},
        {QStringLiteral("properties"), applyProperties},
        {QStringLiteral("getpropText"),
         [](PhoneScenario& s, const QJsonValue& v, QString* e) {
             return readString(v, &s.getpropText, e);
         }},
        {QStringLiteral("features"), [](PhoneScenario& s, const QJsonValue& v,
                                        QString* e) { return readStringList(v, &s.features, e); }},
        {QStringLiteral("authorized"), [](PhoneScenario& s, const QJsonValue& v,
                                          QString* e) { return readBool(v, &s.authorized, e); }},
        {QStringLiteral("handshake"),
         [](PhoneScenario& s, const QJsonValue& v, QString* e) {
             return readEnum(v, handshakeNames, &s.handshake, e);
         }},
        {QStringLiteral("currentUser"),
         [](PhoneScenario& s, const QJsonValue& v, QString* e) {
             return readInt(v, 0, maxUserId, &s.currentUser, e);
         }},
        {QStringLiteral("otherPackages"),
         [](PhoneScenario& s, const QJsonValue& v, QString* e) {
             return readStringList(v, &s.otherPackages, e);
         }},
        {QStringLiteral("app"), applyApp},
        {QStringLiteral("cmdCheckPermission"),
         [](PhoneScenario& s, const QJsonValue& v, QString* e) {
             return readEnum(v, checkAnswerNames, &s.cmdCheckPermission, e);
         }},
        {QStringLiteral("pmCheckPermission"),
         [](PhoneScenario& s, const QJsonValue& v, QString* e) {
             return readEnum(v, checkAnswerNames, &s.pmCheckPermission, e);
         }},
        {QStringLiteral("grant"),
         [](PhoneScenario& s, const QJsonValue& v, QString* e) {
             return readEnum(v, changeBehaviourNames, &s.grant, e);
         }},
        {QStringLiteral("revoke"),
         [](PhoneScenario& s, const QJsonValue& v, QString* e) {
             return readEnum(v, changeBehaviourNames, &s.revoke, e);
         }},
        {QStringLiteral("delayMs"),
         [](PhoneScenario& s, const QJsonValue& v, QString* e) {
             // The upper bound is 600000 ms, ten minutes.
             return readInt(v, 0, maxDelayMs, &s.delayMs, e);
         }},
        {QStringLiteral("dropAfterCommands"),
         [](PhoneScenario& s, const QJsonValue& v, QString* e) {
             return readInt(v, -1, 1000000, &s.dropAfterCommands, e);
         }},
        {QStringLiteral("dropPoint"),
         [](PhoneScenario& s, const QJsonValue& v, QString* e) {
             return readEnum(v, dropPointNames, &s.dropPoint, e);
         }},
        {QStringLiteral("dropCount"),
         [](PhoneScenario& s, const QJsonValue& v, QString* e) {
             return readInt(v, 1, 1000, &s.dropCount, e);
         }},
    };
    return table;
}

// Keeps a banner field from breaking the "key=value;" list that adb parses.
QString bannerField(const QString& value) {
    QString v = value;
    // Only the separator is taken out, so "A;B" becomes "AB"; an equals sign stays.
    v.remove(QLatin1Char(';'));
    return v;
}

} // namespace

// All or nothing: the patch is applied to a copy, and *this changes only after every key was
// accepted. With a valid delayMs and a misspelt second key, the delay stays as it was too. The
// first key that fails ends the work and is the one reported; error may be null.
bool PhoneScenario::apply(const QJsonObject& patch, QString* error) {
    PhoneScenario next = *this;
    for (auto it = patch.begin(); it != patch.end(); ++it) {
        // Both calls of setters() return the same static table, so the iterator can be compared
        // with its constEnd().
        const auto setter = setters().constFind(it.key());
        QString reason;
        if (setter == setters().constEnd()) {
            reason = QStringLiteral("unknown key");
        } else if ((*setter)(next, it.value(), &reason)) {
            continue;
        }
        // applyApp already names the key inside the app object, so its text is passed on as it is;
        // other reasons get their key here, as in "delayMs: expected ...".
        if (error)
            *error = it.key() == QLatin1String("app") ? reason
                                                      : it.key() + QStringLiteral(": ") + reason;
        return false;
    }
    *this = std::move(next);
    return true;
}

// Writes all the settings under the keys that apply reads, so the result can serve as a patch.
// Because properties are merged there, applying it to another scenario does not remove that
// scenario's additional properties.
QJsonObject PhoneScenario::toJson() const {
    QJsonObject props;
    for (auto it = properties.begin(); it != properties.end(); ++it)
        props.insert(it.key(), it.value());
    QJsonArray lines;
    for (PermissionLine line : permissionLines)
        lines.append(nameOf(permissionLineNames, line));
    // An unset runtimeLineUsers is written as null, which applyApp reads as unset again; leaving
    // the key out would instead keep whatever value the target had.
    const QJsonObject app{
        {QStringLiteral("installedUsers"), usersToJson(installedUsers)},
        {QStringLiteral("grantedUsers"), usersToJson(grantedUsers)},
        {QStringLiteral("versionName"), versionName},
        {QStringLiteral("versionCode"), versionCode},
        {QStringLiteral("minSdk"), minSdk},
        {QStringLiteral("targetSdk"), targetSdk},
        {QStringLiteral("declaresPermission"), declaresPermission},
        {QStringLiteral("permissionLines"), lines},
        {QStringLiteral("runtimeLineUsers"),
         runtimeLineUsers ? QJsonValue(usersToJson(*runtimeLineUsers)) : QJsonValue()},
    };
    return QJsonObject{
        {QStringLiteral("description"), description},
        {QStringLiteral("properties"), props},
        {QStringLiteral("getpropText"), getpropText},
        {QStringLiteral("features"), QJsonArray::fromStringList(features)},
        {QStringLiteral("authorized"), authorized},
        {QStringLiteral("handshake"), nameOf(handshakeNames, handshake)},
        {QStringLiteral("currentUser"), currentUser},
        {QStringLiteral("otherPackages"), QJsonArray::fromStringList(otherPackages)},
        {QStringLiteral("app"), app},
        {QStringLiteral("cmdCheckPermission"), nameOf(checkAnswerNames, cmdCheckPermission)},
        {QStringLiteral("pmCheckPermission"), nameOf(checkAnswerNames, pmCheckPermission)},
        {QStringLiteral("grant"), nameOf(changeBehaviourNames, grant)},
        {QStringLiteral("revoke"), nameOf(changeBehaviourNames, revoke)},
        {QStringLiteral("delayMs"), delayMs},
        {QStringLiteral("dropAfterCommands"), dropAfterCommands},
        {QStringLiteral("dropPoint"), nameOf(dropPointNames, dropPoint)},
        {QStringLiteral("dropCount"), dropCount},
    };
}

QByteArray PhoneScenario::banner() const {
    // The four values go into a single arg() call, which fills all the places at once: a "%2"
    // inside a product name stays text instead of being replaced by the model.
    const QString text =
        QStringLiteral(
            "device::ro.product.name=%1;ro.product.model=%2;ro.product.device=%3;features=%4")
            .arg(bannerField(property(QStringLiteral("ro.product.name"))),
                 bannerField(property(QStringLiteral("ro.product.model"))),
                 bannerField(property(QStringLiteral("ro.product.device"))),
                 bannerField(features.join(QLatin1Char(','))));
    return text.toUtf8();
}

// Looks in getpropText first and falls back to the properties map when the text is empty or has no
// line for the key. The banner therefore agrees with what getpropOutput prints whenever the text
// holds the key.
QString PhoneScenario::property(const QString& key) const {
    if (!getpropText.isEmpty()) {
        // The key is escaped so that its dots match only dots. ANYCRLF lets lines end in CR, LF or
        // both, so text with Windows line ends leaves no stray CR. The greedy group runs to the
        // last bracket of the line: "[k]: [a]b]" gives "a]b". A value that spans several lines is
        // not matched.
        const QRegularExpression line(QStringLiteral("(*ANYCRLF)^\\[") +
                                          QRegularExpression::escape(key) +
                                          QStringLiteral("\\]: \\[(.*)\\][ \\t]*$"),
                                      QRegularExpression::MultilineOption);
        const QRegularExpressionMatch match = line.match(getpropText);
        // An empty value in the text counts as found: "[k]: []" returns an empty string and does
        // not fall through to the map.
        if (match.hasMatch())
            return match.captured(1);
    }
    return properties.value(key);
}

// A given text is returned word for word and hides the properties map entirely; otherwise each
// property becomes one line in the same format that property() parses.
QString PhoneScenario::getpropOutput() const {
    if (!getpropText.isEmpty())
        return getpropText;
    QString text;
    for (auto it = properties.begin(); it != properties.end(); ++it)
        text += QStringLiteral("[%1]: [%2]\n").arg(it.key(), it.value());
    return text;
}

// Gives the ids in ascending order without duplicates. User 0 and the current user are included
// even when the app is not installed for them: installed {10}, granted {11} and current user 0
// give 0, 10, 11.
QList<int> PhoneScenario::users() const {
    QSet<int> all = installedUsers;
    all.unite(grantedUsers);
    all.insert(0);
    all.insert(currentUser);
    QList<int> sorted(all.begin(), all.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// An entry in grantedUsers is not enough: it counts only while the app is installed for that user
// and declares the permission. The entry itself stays, so the grant shows again once both hold.
bool PhoneScenario::isGranted(int user) const {
    return isInstalled(user) && declaresPermission && grantedUsers.contains(user);
}

// Builds the dump from top to bottom as one string. The permission can appear in three places,
// each switched on by its own entry in permissionLines, so that a reader of the dump can be tried
// against each form alone or together.
QString PhoneScenario::dumpsysPackageText(const QString& package) const {
    const QString pkg = QString::fromLatin1(packageId);
    const QString perm = QString::fromLatin1(permission);
    // An app installed for no user is answered like an unknown package. So is every name other
    // than packageId, including those in otherPackages.
    if (package != pkg || installedUsers.isEmpty()) {
        return QStringLiteral("Dexopt state:\n  Unable to find package: %1\n\n"
                              "Compiler stats:\n  Unable to find package: %1\n")
            .arg(package);
    }
    auto state = [](bool granted) {
        return granted ? QStringLiteral("true") : QStringLiteral("false");
    };

    QString t;
    t += QStringLiteral(
             "Activity Resolver Table:\n"
             "  Non-Data Actions:\n"
             "      android.intent.action.MAIN:\n"
             "        5b1c2d3 %1/.ui.MainActivity filter 9e8f7a6\n"
             "          Action: \"android.intent.action.MAIN\"\n"
             "          Category: \"android.intent.category.LAUNCHER\"\n\n"
             "Service Resolver Table:\n"
             "  Non-Data Actions:\n"
             "      android.accessibilityservice.AccessibilityService:\n"
             "        7c6d5e4 %1/.auto.BookkeepingAccessibilityService filter 3a2b1c0\n"
             "          Action: \"android.accessibilityservice.AccessibilityService\"\n\n")
             .arg(pkg);
    // Each chained arg() fills the lowest place number still left, so the calls must follow the
    // order %1 to %5. versionName comes last because it is free text: a "%3" in it would otherwise
    // be taken for a place by a later call.
    t += QStringLiteral("Packages:\n"
                        "  Package [%1] (4f3e2d1):\n"
                        "    userId=10245\n"
                        "    pkg=Package{8a9b0c1 %1}\n"
                        "    codePath=/data/app/~~Zp3xQ1vKcA9r==/%1-Hf7wYbTt2k0m==\n"
                        "    resourcePath=/data/app/~~Zp3xQ1vKcA9r==/%1-Hf7wYbTt2k0m==\n"
                        "    primaryCpuAbi=arm64-v8a\n"
                        "    secondaryCpuAbi=null\n"
                        "    versionCode=%2 minSdk=%3 targetSdk=%4\n"
                        "    versionName=%5\n"
                        "    usesNonSdkApi=false\n"
                        "    splits=[base]\n"
                        "    apkSigningVersion=3\n"
                        "    flags=[ HAS_CODE ALLOW_CLEAR_USER_DATA ALLOW_BACKUP ]\n"
                        "    timeStamp=2024-11-02 09:14:27\n"
                        "    lastUpdateTime=2025-03-18 20:41:05\n"
                        "    installPermissionsFixed=true\n"
                        "    requested permissions:\n"
                        "      android.permission.INTERNET\n"
                        "      android.permission.FOREGROUND_SERVICE\n"
                        "      android.permission.POST_NOTIFICATIONS\n")
             .arg(pkg)
             .arg(versionCode)
             .arg(minSdk)
             .arg(targetSdk)
             .arg(versionName);
    // Depends on the declaration alone; whether the permission is granted does not matter in this
    // list.
    if (declaresPermission)
        t += QStringLiteral("      %1\n").arg(perm);
    t += QStringLiteral("    install permissions:\n"
                        "      android.permission.INTERNET: granted=true\n"
                        "      android.permission.FOREGROUND_SERVICE: granted=true\n");
    if (declaresPermission) {
        // This form names no user and reports the state of user 0. If the app is installed only
        // for user 10, it says granted=false even when user 10 has the grant.
        if (permissionLines.contains(PermissionLine::install))
            t += QStringLiteral("      %1: granted=%2\n").arg(perm, state(isGranted(0)));
        if (permissionLines.contains(PermissionLine::userId)) {
            // One line per installed user in ascending order, such as "granted=true, userId=10".
            // Users known only from a grant or as the current user are passed over.
            for (int user : users()) {
                if (isInstalled(user))
                    t += QStringLiteral("      %1: granted=%2, userId=%3\n")
                             .arg(perm, state(isGranted(user)))
                             .arg(user);
            }
        }
    }
    // Here every user from users() gets a line, installed or not. An installed user 10 shows
    // ceDataInode 40961 + 10 = 40971; one without the app shows 0 and installed=false.
    for (int user : users()) {
        const bool installed = isInstalled(user);
        t += QStringLiteral(
                 "    User %1: ceDataInode=%2 installed=%3 hidden=false suspended=false "
                 "distractionFlags=0 stopped=false notLaunched=false enabled=0 instant=false "
                 "virtual=false\n")
                 .arg(user)
                 .arg(installed ? 40961 + user : 0)
                 .arg(state(installed));
        // Without the app there are no runtime permissions to list, so the block ends after its
        // first line.
        if (!installed)
            continue;
        t += QStringLiteral(
            "      gids=[3003]\n"
            "      runtime permissions:\n"
            "        android.permission.POST_NOTIFICATIONS: granted=true, flags=[ USER_SET ]\n");
        // With runtimeLineUsers set to {0} and the app installed for users 0 and 10, only user 0's
        // block has the line. For user 10 it is missing altogether, which is different from
        // granted=false.
        if (declaresPermission && permissionLines.contains(PermissionLine::userBlock) &&
            (!runtimeLineUsers || runtimeLineUsers->contains(user)))
            t += QStringLiteral("        %1: granted=%2\n").arg(perm, state(isGranted(user)));
    }
    // The heading also appears in the answer for an unknown package, so it does not by itself show
    // that the package was found. The path repeats the codePath given above.
    t += QStringLiteral("\nDexopt state:\n"
                        "  [%1]\n"
                        "    path: /data/app/~~Zp3xQ1vKcA9r==/%1-Hf7wYbTt2k0m==/base.apk\n"
                        "      arm64: [status=speed-profile] [reason=bg-dexopt]\n")
             .arg(pkg);
    return t;
}
