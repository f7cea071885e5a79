#include "UsbPhoneMakers.h"

#include <iterator>

namespace {

struct MakerRow {
    quint16 vendorId;
    const char* label; // UTF-8
    PhoneBrand brand;
};

// Vendor IDs from usb.ids; vivo and HONOR from public lsusb listings.
constexpr MakerRow makers[] = {
    {0x2717, "小米", PhoneBrand::xiaomi},    {0x22d9, "OPPO / realme", PhoneBrand::oppo},
    {0x2a70, "一加", PhoneBrand::oppo},      {0x2d95, "vivo", PhoneBrand::vivo},
    {0x12d1, "华为", PhoneBrand::huawei},    {0x339b, "荣耀", PhoneBrand::honor},
    {0x04e8, "三星", PhoneBrand::samsung},   {0x18d1, "谷歌", PhoneBrand::other},
    {0x22b8, "摩托罗拉", PhoneBrand::other}, {0x2a45, "魅族", PhoneBrand::other},
    {0x19d2, "中兴", PhoneBrand::other},     {0x17ef, "联想", PhoneBrand::other},
    {0x0fce, "索尼", PhoneBrand::other},
};

} // namespace

std::optional<UsbPhoneMaker> usbPhoneMakerOf(quint16 vendorId) {
    for (const MakerRow& row : makers) {
        if (row.vendorId == vendorId)
            return UsbPhoneMaker{row.vendorId, QString::fromUtf8(row.label), row.brand};
    }
    return std::nullopt;
}
