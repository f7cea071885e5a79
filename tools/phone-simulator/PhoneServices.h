#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

struct PhoneScenario;

// The phone's shell: which adb services it offers, the commands it knows and how their
// output travels back (shell protocol v2 packets or the legacy raw stream).
class PhoneServices {
public:
    struct ShellRequest {
        bool shellProtocol = false; // "shell,v2,…:" rather than "shell:"
        bool pty = false;           // a terminal turns "\n" into "\r\n"
        QString command;
    };
    struct ShellResult {
        QByteArray out;
        QByteArray err;
        int exitCode = 0;
    };

    // Shell protocol v2 packet ids.
    enum PacketId : char {
        stdinId = 0,
        stdoutId = 1,
        stderrId = 2,
        exitId = 3,
        closeStdinId = 4,
        windowSizeId = 5
    };

    explicit PhoneServices(PhoneScenario& phone) : m_phone(phone) {}

    // "shell:CMD", "shell,v2,raw:CMD", "shell,v2,TERM=xterm,pty:" and the like; anything else
    // is a service this phone refuses.
    static std::optional<ShellRequest> parseService(const QByteArray& service);
    // The command as the phone's shell sees it: split at white space, joined by single spaces.
    static QString normalizedCommand(const QString& command);
    // What goes into the stream for a finished command.
    static QByteArray encode(const ShellRequest& request, const ShellResult& result);

    // Runs one command line against the phone's state (which `pm grant` and `pm revoke` change).
    ShellResult run(const QString& command);

private:
    ShellResult packageManager(const QStringList& args, bool viaCmd);
    ShellResult checkPermission(const QStringList& args, bool viaCmd);
    ShellResult changePermission(const QStringList& args, bool grant);
    ShellResult listPackages(const QStringList& args);
    std::optional<int> parseUser(const QString& text) const;

    PhoneScenario& m_phone;
};
