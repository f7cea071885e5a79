#include "PhoneBrand.h"

QString phoneBrandName(PhoneBrand brand) {
    static const char* const names[] = {"xiaomi", "oppo",    "vivo", "huawei",
                                        "honor",  "samsung", "other"};
    return QString::fromLatin1(names[static_cast<int>(brand)]);
}
