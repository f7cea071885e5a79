#pragma once

#include <QString>

// Maker family that picks the tutorials and brand tips.
enum class PhoneBrand { xiaomi, oppo, vivo, huawei, honor, samsung, other };

QString phoneBrandName(PhoneBrand brand);
