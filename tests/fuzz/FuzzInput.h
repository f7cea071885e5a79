#pragma once

// Shared pieces of the parser fuzz targets: inputs arrive as raw bytes and are decoded the
// way AdbProcessRunner decodes adb's output.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

inline QString decodedInput(const uint8_t* data, size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The first line (without its line feed) and everything after it. Targets that need a second
// value (a user id, a property key, serials) read it from the first line, so that a seed is a
// plain text file with that value on top of a real adb output.
inline std::pair<QString, QString> splitFirstLine(const QString& text) {
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    if (end < 0)
        return {text, QString()};
    return {text.left(end), text.mid(end + 1)};
}

// A property the parser promises for every input; a broken one is a finding like a crash.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
