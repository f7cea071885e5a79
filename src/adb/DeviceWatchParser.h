#pragma once

#include "PhoneDevice.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>

// What the adb server sends for `host:track-devices-l` after its OKAY (and what
// `adb track-devices -l` writes): one frame per change of adb's device list, each four
// hexadecimal digits giving the length and then that many bytes of rows in the form of
// `adb devices -l` (no header; "0000" when no phone is listed).
//
// The stream arrives in reads of any size: a frame may be split across reads and several may
// come in one. feed() keeps the unfinished rest for the next read. A length that is not four
// hexadecimal digits, or one larger than any real list, stops the parser for good: the stream
// is out of step and nothing after it can be trusted.
class DeviceWatchParser {
public:
    // Far above what hundreds of phones take; a larger length means the stream is not frames.
    static constexpr qsizetype maxFrameLength = 16 * 1024;

    struct Result {
        // The lists of the frames completed by this read, oldest first.
        QList<QList<PhoneDevice>> frames;
        // Why the parser stopped, at this read or an earlier one; none while it reads on.
        std::optional<QString> error;
    };

    Result feed(QByteArrayView bytes);

    bool stopped() const { return m_error.has_value(); }
    // Bytes held back for a frame that has not fully arrived.
    qsizetype pending() const { return m_buffer.size(); }

private:
    QByteArray m_buffer;
    std::optional<QString> m_error;
};
