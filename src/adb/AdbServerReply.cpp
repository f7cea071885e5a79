#include "AdbServerReply.h"

#include <QRegularExpression>

namespace {

constexpr qsizetype lengthDigits = 4;
constexpr quint16 defaultServerPort = 5037;

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

QString shown(QByteArrayView bytes) {
    return QString::fromLatin1(bytes.toByteArray().toPercentEncoding());
}

} // namespace

QByteArray hostRequest(QByteArrayView service) {
    return QByteArray::number(service.size(), 16).rightJustified(lengthDigits, '0') +
           service.toByteArray();
}

std::optional<qsizetype> hexLength(QByteArrayView digits) {
    if (digits.size() != lengthDigits)
        return std::nullopt;
    qsizetype length = 0;
    for (const char c : digits) {
        const int value = hexValue(c);
        if (value < 0)
            return std::nullopt;
        length = length * 16 + value;
    }
    return length;
}

std::optional<int> serverVersionOfReport(const QString& versionReport) {
    static const QRegularExpression line(
        QStringLiteral("^Android Debug Bridge version 1\\.0\\.(\\d{1,5})\\s*$"),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(versionReport);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt();
}

AdbServerPlace adbServerPlace(const QProcessEnvironment& environment) {
    for (const QString& name :
         {QStringLiteral("ADB_SERVER_SOCKET"), QStringLiteral("ANDROID_ADB_SERVER_ADDRESS")}) {
        if (!environment.value(name).isEmpty())
            return {std::nullopt, QStringLiteral("环境变量 %1 指向另一个连接组件服务").arg(name)};
    }
    const QString port = environment.value(QStringLiteral("ANDROID_ADB_SERVER_PORT"));
    if (port.isEmpty())
        return {defaultServerPort, {}};
    static const QRegularExpression digits(QStringLiteral("^\\d{1,5}$"));
    const int number = digits.match(port).hasMatch() ? port.toInt() : 0;
    if (number < 1 || number > 65535)
        return {
            std::nullopt,
            QStringLiteral("环境变量 ANDROID_ADB_SERVER_PORT 不是端口号：%1").arg(port.left(40))};
    return {quint16(number), {}};
}

HostReplyReader::Result HostReplyReader::feed(QByteArrayView bytes) {
    Result result;
    if (m_done)
        return result;
    if (m_phase == Phase::frames) {
        const DeviceWatchParser::Result read = m_frames.feed(bytes);
        result.frames = read.frames;
        if (read.error) {
            m_done = true;
            result.error = read.error;
        }
        return result;
    }
    m_buffer.append(bytes);
    const auto stop = [&](const QString& error) {
        m_done = true;
        m_phase = Phase::done;
        m_buffer.clear();
        result.error = error;
        return result;
    };
    for (;;) {
        switch (m_phase) {
        case Phase::status: {
            if (m_buffer.size() < lengthDigits)
                return result;
            const QByteArray status = m_buffer.left(lengthDigits);
            m_buffer.remove(0, lengthDigits);
            if (status == "OKAY") {
                result.accepted = true;
                m_phase = m_expect == Expect::payload ? Phase::payload : Phase::frames;
            } else if (status == "FAIL") {
                m_phase = Phase::failMessage;
            } else {
                return stop(QStringLiteral("连接组件服务的回答不是 OKAY 或 FAIL：") +
                            shown(status));
            }
            break;
        }
        case Phase::failMessage:
        case Phase::payload: {
            if (m_buffer.size() < lengthDigits)
                return result;
            const QByteArrayView digits = QByteArrayView(m_buffer).first(lengthDigits);
            const std::optional<qsizetype> length = hexLength(digits);
            if (!length)
                return stop(QStringLiteral("长度不是十六进制数：") + shown(digits));
            if (*length > maxMessageLength)
                return stop(
                    QStringLiteral("长度 %1 超过上限 %2").arg(*length).arg(maxMessageLength));
            if (m_buffer.size() < lengthDigits + *length)
                return result;
            const QByteArray body = m_buffer.mid(lengthDigits, *length);
            if (m_phase == Phase::failMessage)
                result.refused = QString::fromUtf8(body).trimmed();
            else
                result.payload = body;
            m_buffer.clear();
            m_phase = Phase::done;
            m_done = true;
            return result;
        }
        case Phase::frames: {
            const QByteArray rest = std::exchange(m_buffer, QByteArray());
            const DeviceWatchParser::Result read = m_frames.feed(rest);
            result.frames = read.frames;
            if (read.error) {
                m_done = true;
                result.error = read.error;
            }
            return result;
        }
        case Phase::done:
            return result;
        }
    }
}
