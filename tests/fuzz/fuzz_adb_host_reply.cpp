// Input: what an adb server sends on one connection of its host protocol. The first byte's
// lowest bit chooses the reply expected (0: a payload, as for `host:version`; 1: device-list
// frames, as for `host:track-devices-l`), its other bits the size of the reads (1 to 128 bytes)
// the stream is cut into.
#include "AdbServerReply.h"
#include "FuzzInput.h"

namespace {

struct Summary {
    int accepted = 0;
    std::optional<QByteArray> payload;
    qsizetype frames = 0;
    std::optional<QString> refused;
    bool stopped = false;
};

Summary readIn(HostReplyReader::Expect expect, QByteArrayView stream, qsizetype step) {
    HostReplyReader reader(expect);
    Summary summary;
    for (qsizetype at = 0; at < stream.size(); at += step) {
        const bool stoppedBefore = reader.stopped();
        const HostReplyReader::Result result =
            reader.feed(stream.sliced(at, qMin(step, stream.size() - at)));
        // Nothing comes after the reader stopped.
        FUZZ_CHECK(!stoppedBefore || (!result.accepted && !result.payload &&
                                      result.frames.isEmpty() && !result.refused && !result.error));
        summary.accepted += result.accepted ? 1 : 0;
        if (result.payload) {
            FUZZ_CHECK(expect == HostReplyReader::Expect::payload);
            FUZZ_CHECK(result.payload->size() <= HostReplyReader::maxMessageLength);
            summary.payload = result.payload;
        }
        FUZZ_CHECK(expect == HostReplyReader::Expect::frames || result.frames.isEmpty());
        summary.frames += result.frames.size();
        if (result.refused)
            summary.refused = result.refused;
    }
    summary.stopped = reader.stopped();
    // The server says OKAY or FAIL once, never both.
    FUZZ_CHECK(summary.accepted <= 1);
    FUZZ_CHECK(!(summary.accepted && summary.refused));
    FUZZ_CHECK(!summary.payload || summary.accepted);
    return summary;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const auto expect =
        data[0] & 1 ? HostReplyReader::Expect::frames : HostReplyReader::Expect::payload;
    const qsizetype step = qsizetype(data[0] >> 1) + 1;
    const QByteArrayView stream(reinterpret_cast<const char*>(data) + 1, qsizetype(size) - 1);

    const Summary cut = readIn(expect, stream, step);
    // Cut differently, the same stream reads the same.
    const Summary whole = readIn(expect, stream, qMax<qsizetype>(1, stream.size()));
    FUZZ_CHECK(cut.accepted == whole.accepted);
    FUZZ_CHECK(cut.payload == whole.payload);
    FUZZ_CHECK(cut.frames == whole.frames);
    FUZZ_CHECK(cut.refused == whole.refused);
    FUZZ_CHECK(cut.stopped == whole.stopped);
    return 0;
}
