/*
 * Plays the phone's side of adb's shell service: a service string becomes a request, its command
 * line is answered from the phone's scenario, and the answer is packed into the bytes adb expects.
 * The steps run in that order, through parseService, run and encode; run hands pm and cmd package
 * to one shared package manager. There is no real shell: a command is split at white space, so
 * quotes, pipes and variables have no meaning. Most answers only read m_phone, but a grant or
 * revoke edits its grantedUsers, and so can change what later commands report.
 */
#include "PhoneServices.h"

#include "PhoneScenario.h"

#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>

namespace {

// adbd caps one shell packet at its buffer size; the host accepts any split.
constexpr qsizetype maxShellPacketData = 16 * 1024;

PhoneServices::ShellResult out(const QString& text, int exitCode = 0) {
    return {text.toUtf8(), {}, exitCode};
}

PhoneServices::ShellResult err(const QString& text, int exitCode) {
    return {{}, text.toUtf8(), exitCode};
}

// What Android's shell commands print when a Java exception ends them.
PhoneServices::ShellResult exception(const QString& verb, const QString& exceptionLine) {
    return err(
        QStringLiteral("Exception occurred while executing '%1':\n%2\n").arg(verb, exceptionLine),
        255);
}

PhoneServices::ShellResult unknownCommand(const QString& command) {
    // The text goes to standard output although the exit code is 255, unlike exception(), which
    // uses standard error.
    return out(QStringLiteral("Unknown command: %1\n").arg(command), 255);
}

QStringList words(const QString& command) {
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    // Skipping empty parts keeps leading, trailing and doubled blanks from shifting the word
    // positions: "  pm   grant " gives "pm" and "grant".
    return command.split(whiteSpace, Qt::SkipEmptyParts);
}

QByteArray toTerminal(const QByteArray& bytes) {
    QByteArray converted;
    // Each newline grows by one byte, so this reserves the exact final size: "a\nb\n" goes from 4
    // bytes to 6.
    converted.reserve(bytes.size() + bytes.count('\n'));
    for (char c : bytes) {
        if (c == '\n')
            converted += '\r';
        converted += c;
    }
    return converted;
}

void appendPackets(QByteArray& stream, char id, const QByteArray& data) {
    // Empty data produces no packet at all. 40000 bytes give three: 16384, 16384 and 7232.
    for (qsizetype offset = 0; offset < data.size(); offset += maxShellPacketData) {
        const QByteArray part = data.mid(offset, maxShellPacketData);
        stream += id;
        char length[4];
        // The header is the id byte and a 4-byte little-endian length that counts only the data,
        // whatever the byte order of the host running the simulator.
        qToLittleEndian<quint32>(static_cast<quint32>(part.size()), length);
        stream.append(length, 4);
        stream += part;
    }
}

} // namespace

std::optional<PhoneServices::ShellRequest> PhoneServices::parseService(const QByteArray& service) {
    const QString text = QString::fromUtf8(service);
    if (!text.startsWith(QLatin1String("shell")))
        return std::nullopt;
    // The first colon ends the service's arguments; later ones belong to the command, so
    // "shell,v2:echo a:b" runs "echo a:b".
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return std::nullopt;
    const QString head = text.left(colon);
    // The prefix test above also lets names such as "shellx:" through; the head must be exactly
    // "shell" or go on with a comma.
    if (head != QLatin1String("shell") && !head.startsWith(QLatin1String("shell,")))
        return std::nullopt;

    ShellRequest request;
    request.command = text.mid(colon + 1);
    // Without arguments the phone gives the old service: a terminal, no exit code.
    request.pty = true;
    const QStringList args = head.split(QLatin1Char(','));
    // Starts at 1 because args[0] is "shell" itself. A TERM= argument is accepted without effect,
    // while an unknown argument refuses the whole service.
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("v2"))
            request.shellProtocol = true;
        else if (arg == QLatin1String("raw"))
            request.pty = false;
        else if (arg == QLatin1String("pty"))
            request.pty = true;
        else if (!arg.startsWith(QLatin1String("TERM=")))
            return std::nullopt;
    }
    // adb asks v2 for a terminal only when it wants one; a command without a type runs raw.
    if (request.shellProtocol && !args.contains(QLatin1String("pty")))
        request.pty = request.command.isEmpty();
    // So "shell:ls" gets a terminal without the protocol, "shell,v2:ls" the protocol without a
    // terminal, and "shell,v2:" both.
    return request;
}

QString PhoneServices::normalizedCommand(const QString& command) {
    // Uses the same split as run(), so two spellings that differ only in white space compare equal
    // exactly when run() sees the same words.
    return words(command).join(QLatin1Char(' '));
}

QByteArray PhoneServices::encode(const ShellRequest& request, const ShellResult& result) {
    if (!request.shellProtocol) {
        // Without packets the two outputs can't be told apart and the exit code is lost; errors
        // follow all of the normal output.
        const QByteArray merged = result.out + result.err;
        return request.pty ? toTerminal(merged) : merged;
    }
    QByteArray stream;
    if (request.pty) {
        // A terminal has one output: standard error goes the same way.
        appendPackets(stream, stdoutId, toTerminal(result.out + result.err));
    } else {
        appendPackets(stream, stdoutId, result.out);
        appendPackets(stream, stderrId, result.err);
    }
    // The exit packet comes last, after all output, and is sent even when the command printed
    // nothing.
    stream += static_cast<char>(exitId);
    char length[4];
    qToLittleEndian<quint32>(1, length);
    stream.append(length, 4);
    // The code travels as a single byte, so only the low eight bits survive: 255 stays 255, 256
    // would arrive as 0.
    stream += static_cast<char>(result.exitCode & 0xff);
    return stream;
}

PhoneServices::ShellResult PhoneServices::run(const QString& command) {
    const QStringList w = words(command);
    if (w.isEmpty())
        return {};
    const QString& program = w.first();
    // value() gives an empty string when there is no second word, so a bare "pm" or "cmd" reaches
    // its error answer instead of reading past the list.
    const QString sub = w.value(1);

    if (program == QLatin1String("getprop")) {
        if (w.size() == 1)
            return out(m_phone.getpropOutput());
        return out(m_phone.property(sub) + QLatin1Char('\n'));
    }
    // The words are joined again with single blanks, so runs of white space in the original text
    // collapse.
    if (program == QLatin1String("echo"))
        return out(w.mid(1).join(QLatin1Char(' ')) + QLatin1Char('\n'));
    if (program == QLatin1String("am")) {
        if (sub == QLatin1String("get-current-user"))
            return out(QString::number(m_phone.currentUser) + QLatin1Char('\n'));
        return unknownCommand(sub);
    }
    // Both routes strip their own prefix so that the verb comes first; the flag keeps the route,
    // because check-permission can be set to answer differently on each.
    if (program == QLatin1String("pm"))
        return packageManager(w.mid(1), false);
    if (program == QLatin1String("cmd")) {
        if (sub == QLatin1String("package"))
            return packageManager(w.mid(2), true);
        return err(QStringLiteral("cmd: Can't find service: %1\n").arg(sub), 20);
    }
    if (program == QLatin1String("dumpsys")) {
        if (sub == QLatin1String("package"))
            return out(m_phone.dumpsysPackageText(
                w.value(2, QString::fromLatin1(PhoneScenario::packageId))));
        // The exit code is 0 even for an unknown service, so a caller notices the failure only by
        // reading standard error.
        return err(QStringLiteral("Can't find service: %1\n").arg(sub), 0);
    }
    return err(QStringLiteral("/system/bin/sh: %1: not found\n").arg(program), 127);
}

PhoneServices::ShellResult PhoneServices::packageManager(const QStringList& args, bool viaCmd) {
    const QString verb = args.value(0);
    if (verb == QLatin1String("list")) {
        if (args.value(1) == QLatin1String("packages"))
            return listPackages(args.mid(2));
        return err(QStringLiteral("Error: unknown list type '%1'\n").arg(args.value(1)), 255);
    }
    if (verb == QLatin1String("check-permission"))
        return checkPermission(args.mid(1), viaCmd);
    if (verb == QLatin1String("grant") || verb == QLatin1String("revoke"))
        return changePermission(args.mid(1), verb == QLatin1String("grant"));
    return unknownCommand(verb);
}

std::optional<int> PhoneServices::parseUser(const QString& text) const {
    if (text == QLatin1String("current") || text == QLatin1String("cur"))
        return m_phone.currentUser;
    bool ok = false;
    const int user = text.toInt(&ok);
    // toInt fails on empty text, words such as "all" and numbers too big for an int; "-1" parses
    // and is refused by the range test.
    if (!ok || user < 0)
        return std::nullopt;
    return user;
}

PhoneServices::ShellResult PhoneServices::listPackages(const QStringList& args) {
    int user = 0;
    QString filter;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--user")) {
            // The increment consumes the option's value. When "--user" is the last word, value()
            // returns an empty string, which parseUser refuses, so the index never reads out of
            // range.
            const auto parsed = parseUser(args.value(++i));
            if (!parsed)
                return exception(
                    QStringLiteral("list"),
                    QStringLiteral("java.lang.IllegalArgumentException: Bad user number: %1")
                        .arg(args.value(i)));
            user = *parsed;
        } else if (!args[i].startsWith(QLatin1Char('-')) && filter.isEmpty()) {
            // The first word without a dash becomes the filter and later ones are dropped. Other
            // options, such as "-3", are skipped without an error and do not narrow the list.
            filter = args[i];
        }
    }
    // Every Android lists the framework itself.
    QStringList packages = m_phone.otherPackages;
    // The check avoids a double entry when the scenario already names it.
    if (!packages.contains(QLatin1String("android")))
        packages << QStringLiteral("android");
    // Only the app's own package depends on the user; the other packages are listed for every user
    // number.
    if (m_phone.isInstalled(user))
        packages << QString::fromLatin1(PhoneScenario::packageId);
    std::sort(packages.begin(), packages.end());
    QString text;
    for (const QString& p : packages) {
        // A plain substring match: "zorvan" finds com.orbelwick.zorvan, and an empty filter
        // matches every package.
        if (p.contains(filter))
            text += QStringLiteral("package:%1\n").arg(p);
    }
    return out(text);
}

PhoneServices::ShellResult PhoneServices::checkPermission(const QStringList& args, bool viaCmd) {
    const auto answer = viaCmd ? m_phone.cmdCheckPermission : m_phone.pmCheckPermission;
    if (answer == PhoneScenario::CheckAnswer::unknownCommand)
        return unknownCommand(QStringLiteral("check-permission"));
    if (args.size() < 2)
        return err(
            QStringLiteral("Error: no %1 specified\n")
                .arg(args.isEmpty() ? QStringLiteral("permission") : QStringLiteral("package")),
            1);
    int user = 0;
    // Here the user is a bare third word, not a "--user" option as in list, grant and revoke.
    if (args.size() > 2) {
        const auto parsed = parseUser(args[2]);
        if (!parsed)
            return exception(
                QStringLiteral("check-permission"),
                QStringLiteral("java.lang.IllegalArgumentException: Bad user number: %1")
                    .arg(args[2]));
        user = *parsed;
    }
    // A different permission or package is answered "denied", not with an error.
    const bool granted = args[0] == QLatin1String(PhoneScenario::permission) &&
                         args[1] == QLatin1String(PhoneScenario::packageId) &&
                         m_phone.isGranted(user);
    // Both answers exit with 0, so the caller has to read the word.
    return out(granted ? QStringLiteral("granted\n") : QStringLiteral("denied\n"));
}

PhoneServices::ShellResult PhoneServices::changePermission(const QStringList& args, bool grant) {
    const QString verb = grant ? QStringLiteral("grant") : QStringLiteral("revoke");
    int user = 0;
    QStringList operands;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--user")) {
            const auto parsed = parseUser(args.value(++i));
            if (!parsed)
                return exception(
                    verb, QStringLiteral("java.lang.IllegalArgumentException: Bad user number: %1")
                              .arg(args.value(i)));
            user = *parsed;
        } else if (args[i].startsWith(QLatin1Char('-'))) {
            // An unknown option ends the command here, before anything is changed, whereas
            // listPackages skips it.
            return err(QStringLiteral("Error: Unknown option: %1\n").arg(args[i]), 1);
        } else {
            // Operands are collected by order alone, so "--user 10" may stand before, between or
            // after the package and the permission.
            operands << args[i];
        }
    }
    if (operands.isEmpty())
        return err(QStringLiteral("Error: no package specified\n"), 1);
    if (operands.size() < 2)
        return err(QStringLiteral("Error: no permission specified\n"), 1);
    const QString& package = operands[0];
    const QString& permission = operands[1];

    const auto behaviour = grant ? m_phone.grant : m_phone.revoke;
    // Tested before the package and permission, so in this mode even an unknown package gets the
    // security exception.
    if (behaviour == PhoneScenario::ChangeBehaviour::securityException) {
        const QString call = grant ? QStringLiteral("grantRuntimePermission")
                                   : QStringLiteral("revokeRuntimePermission");
        const QString needed = grant ? QStringLiteral("GRANT_RUNTIME_PERMISSIONS")
                                     : QStringLiteral("REVOKE_RUNTIME_PERMISSIONS");
        return exception(
            verb,
            QStringLiteral("java.lang.SecurityException: %1: Neither user 2000 nor current process "
                           "has android.permission.%2.\n"
                           "\tat android.app.ContextImpl.enforce(ContextImpl.java:2253)\n"
                           "\tat android.app.ContextImpl.enforceCallingOrSelfPermission("
                           "ContextImpl.java:2281)")
                .arg(call, needed));
    }
    const bool zorvan = package == QLatin1String(PhoneScenario::packageId);
    // The app must be installed for the chosen user; any other package only has to be in
    // otherPackages, whichever user is named.
    if ((zorvan && !m_phone.isInstalled(user)) ||
        (!zorvan && !m_phone.otherPackages.contains(package)))
        return exception(
            verb,
            QStringLiteral("java.lang.IllegalArgumentException: Unknown package: %1").arg(package));
    // Known packages other than the app always end here, so the scenario needs to track grants for
    // just one package and one permission.
    if (!zorvan || permission != QLatin1String(PhoneScenario::permission) ||
        !m_phone.declaresPermission)
        return exception(
            verb, QStringLiteral(
                      "java.lang.SecurityException: Package %1 has not requested permission %2")
                      .arg(package, permission));
    // With "ignored" the command still passes every check above and reports the same silent
    // success, but the grant state stays as it was; only a later permission check shows it.
    // Repeating a grant or revoke is harmless because the users form a set.
    if (behaviour == PhoneScenario::ChangeBehaviour::changes) {
        if (grant)
            m_phone.grantedUsers.insert(user);
        else
            m_phone.grantedUsers.remove(user);
    }
    return {};
}
