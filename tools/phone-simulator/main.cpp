// phone-simulator: plays an Android phone's adb daemon on 127.0.0.1 so that the real adb
// reaches it with `adb connect 127.0.0.1:PORT`. The first line on standard output names the
// ports, e.g. {"adbPort":40123,"controlPort":40124,"serial":"127.0.0.1:40123"}.

#include "PhoneScenario.h"
#include "PhoneSimulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

namespace {

// Returns the exit status so that main can report and leave in one statement.
int fail(const QString& text) {
    std::fprintf(stderr, "phone-simulator: %s\n", qPrintable(text));
    return 2;
}

// Writes to port only on success. "65535" passes; "65536", "-1" and the empty string fail. The
// range check must precede the cast, which would otherwise wrap 65536 to 0, the value that asks
// for a free port.
bool parsePort(const QString& text, quint16* port) {
    bool ok = false;
    const uint value = text.toUInt(&ok);
    if (!ok || value > 65535)
        return false;
    *port = static_cast<quint16>(value);
    return true;
}

} // namespace

// Builds the scenario in layers, file first and then each --set, and starts the servers only when
// all of it has been accepted. Every error before the event loop ends the program with status 2.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("phone-simulator"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Plays an Android phone's adb daemon over TCP on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption scenarioOption(
        QStringLiteral("scenario"), QStringLiteral("Scenario JSON file."), QStringLiteral("file"));
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("adb port (0: a free one)."),
                                        QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption controlOption(QStringLiteral("control-port"),
                                           QStringLiteral("Control port (0: a free one)."),
                                           QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption setOption(
        QStringLiteral("set"),
        QStringLiteral("JSON object applied over the scenario (repeatable)."),
        QStringLiteral("json"));
    const QCommandLineOption stdinOption(
        QStringLiteral("exit-with-stdin"),
        QStringLiteral("Quit when standard input closes (its parent is gone)."));
    parser.addOptions({scenarioOption, portOption, controlOption, setOption, stdinOption});
    // Handles --help and unknown options itself by ending the process, so the code below sees only
    // options declared above.
    parser.process(app);

    if (!parser.isSet(scenarioOption))
        return fail(QStringLiteral("--scenario is required"));
    QFile file(parser.value(scenarioOption));
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.fileName() + QStringLiteral(": ") + file.errorString());
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!doc.isObject())
        return fail(file.fileName() + QStringLiteral(": not a JSON object: ") +
                    parseError.errorString());

    // "getpropFile" names a file next to the scenario that holds a whole getprop output.
    QJsonObject keys = doc.object();
    if (keys.contains(QStringLiteral("getpropFile"))) {
        // take removes the key, so apply receives just getpropText, which replaces any such text
        // in the scenario itself. The name is resolved against the scenario's directory, not the
        // working directory; an absolute path is used as it is.
        const QString name = keys.take(QStringLiteral("getpropFile")).toString();
        QFile getprop(QFileInfo(file.fileName()).dir().filePath(name));
        if (!getprop.open(QIODevice::ReadOnly))
            return fail(getprop.fileName() + QStringLiteral(": ") + getprop.errorString());
        keys.insert(QStringLiteral("getpropText"), QString::fromUtf8(getprop.readAll()));
    }
    PhoneScenario scenario;
    QString error;
    if (!scenario.apply(keys, &error))
        return fail(file.fileName() + QStringLiteral(": ") + error);
    // Patches are applied in command line order over the file's keys, so of two that set the same
    // key the later one has the last word.
    for (const QString& patch : parser.values(setOption)) {
        const QJsonDocument patchDoc = QJsonDocument::fromJson(patch.toUtf8(), &parseError);
        if (!patchDoc.isObject())
            return fail(QStringLiteral("--set needs a JSON object: ") + patch);
        if (!scenario.apply(patchDoc.object(), &error))
            return fail(QStringLiteral("--set: ") + error);
    }

    quint16 adbPort = 0;
    quint16 controlPort = 0;
    if (!parsePort(parser.value(portOption), &adbPort) ||
        !parsePort(parser.value(controlOption), &controlPort))
        return fail(QStringLiteral("ports are numbers from 0 to 65535"));

    // The simulator copies the scenario, so all patches must be in place by now. Being declared
    // after app, it is also destroyed before it.
    PhoneSimulator simulator(scenario);
    if (!simulator.listen(adbPort, controlPort, &error))
        return fail(error);

    if (parser.isSet(stdinOption)) {
        // Watches standard input from the event loop, since a blocking read would keep the sockets
        // from being served.
        auto* notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier] {
            char buffer[256];
            // A result of 0 means end of file and a negative one an error; both quit. Bytes that
            // do arrive are read and discarded, as unread input would trigger the notifier again
            // and again. At end of file the descriptor stays readable, hence the notifier is
            // switched off before quitting.
            if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
                notifier->setEnabled(false);
                QCoreApplication::quit();
            }
        });
    }

    // Filled in after listen, so the numbers are the ones really bound, even where 0 was
    // requested, and a reader of this line can connect straight away.
    const QJsonObject ports{
        {QStringLiteral("adbPort"), simulator.adbPort()},
        {QStringLiteral("controlPort"), simulator.controlPort()},
        {QStringLiteral("serial"), QStringLiteral("127.0.0.1:%1").arg(simulator.adbPort())},
    };
    std::printf("%s\n", QJsonDocument(ports).toJson(QJsonDocument::Compact).constData());
    // Standard output to a pipe is normally buffered in full, and exec does not return while the
    // simulator runs; without the flush a waiting parent would not see the ports.
    std::fflush(stdout);
    return app.exec();
}
