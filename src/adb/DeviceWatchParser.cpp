#include "DeviceWatchParser.h"

#include "AdbServerReply.h"
#include "DeviceListParser.h"

namespace {

constexpr qsizetype lengthDigits = 4;

} // namespace

DeviceWatchParser::Result DeviceWatchParser::feed(QByteArrayView bytes) {
    Result result;
    if (m_error) {
        result.error = m_error;
        return result;
    }
    m_buffer.append(bytes);
    qsizetype at = 0;
    while (m_buffer.size() - at >= lengthDigits) {
        const QByteArrayView digits = QByteArrayView(m_buffer).sliced(at, lengthDigits);
        const qsizetype length = hexLength(digits).value_or(-1);
        if (length < 0) {
            m_error = QStringLiteral("帧长度不是十六进制数：") +
                      QString::fromLatin1(digits.toByteArray().toPercentEncoding());
            break;
        }
        if (length > maxFrameLength) {
            m_error = QStringLiteral("帧长度 %1 超过上限 %2").arg(length).arg(maxFrameLength);
            break;
        }
        if (m_buffer.size() - at - lengthDigits < length)
            break; // the rest comes with a later read
        const QByteArrayView payload = QByteArrayView(m_buffer).sliced(at + lengthDigits, length);
        result.frames.append(parseDeviceList(QString::fromUtf8(payload)));
        at += lengthDigits + length;
    }
    if (m_error) {
        m_buffer.clear();
        result.error = m_error;
    } else {
        m_buffer.remove(0, at);
    }
    return result;
}
