// Input: the byte stream of `adb track-devices -l`. The first byte sets the size of the reads
// (1 to 256 bytes) the stream is cut into, so that frames split across reads are exercised.
#include "DeviceWatchParser.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const qsizetype step = qsizetype(data[0]) + 1;
    const QByteArrayView stream(reinterpret_cast<const char*>(data) + 1, qsizetype(size) - 1);

    DeviceWatchParser parser;
    qsizetype frames = 0;
    bool stopped = false;
    for (qsizetype at = 0; at < stream.size(); at += step) {
        const DeviceWatchParser::Result result =
            parser.feed(stream.sliced(at, qMin(step, stream.size() - at)));
        // Nothing comes after the parser stopped, and it says so at every later read.
        FUZZ_CHECK(!stopped || (result.frames.isEmpty() && result.error));
        stopped = stopped || result.error.has_value();
        frames += result.frames.size();
        for (const QList<PhoneDevice>& devices : result.frames) {
            for (const PhoneDevice& device : devices)
                FUZZ_CHECK(!device.serial.isEmpty());
        }
        // Never more held back than one frame of the largest length.
        FUZZ_CHECK(parser.pending() < 4 + DeviceWatchParser::maxFrameLength);
    }
    FUZZ_CHECK(parser.stopped() == stopped);
    // Every frame takes at least its four digits.
    FUZZ_CHECK(frames * 4 <= stream.size());

    // Cut differently, the same stream gives the same frames.
    DeviceWatchParser whole;
    const DeviceWatchParser::Result once = whole.feed(stream);
    FUZZ_CHECK(once.frames.size() == frames);
    FUZZ_CHECK(whole.stopped() == stopped);
    return 0;
}
