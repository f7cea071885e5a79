#include "PhoneIdentity.h"

#include <QRegularExpression>
#include <array>

QString readProp(const QString& getpropText, const QString& key) {
    // (*ANYCRLF): a bare carriage return ends a line too (one old vivo writes only those), and
    // "." stops at one. Some phones pad lines with spaces after the closing bracket.
    const QRegularExpression pattern(QStringLiteral("(*ANYCRLF)^\\[") +
                                         QRegularExpression::escape(key) +
                                         QStringLiteral("\\]: \\[(.*)\\][ \\t]*$"),
                                     QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = pattern.match(getpropText);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

std::optional<qint64> firstNumber(const QString& text) {
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    qsizetype start = 0;
    while (start < text.size() && !isDigit(text.at(start)))
        ++start;
    if (start == text.size())
        return std::nullopt;
    qsizetype end = start;
    while (end < text.size() && isDigit(text.at(end)))
        ++end;
    bool ok = false;
    const qint64 value = QStringView(text).sliced(start, end - start).toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<RomInfo> detectRom(const PropertyReader& readProperty) {
    const QString oplus = readProperty(QStringLiteral("ro.build.version.oplusrom"));
    const QString colorOs =
        oplus.isEmpty() ? readProperty(QStringLiteral("ro.build.version.opporom")) : oplus;
    if (!colorOs.isEmpty())
        return RomInfo{QStringLiteral("ColorOS"), firstNumber(colorOs)};

    const QString hyperOs = readProperty(QStringLiteral("ro.mi.os.version.name"));
    if (!hyperOs.isEmpty())
        return RomInfo{QStringLiteral("HyperOS"), firstNumber(hyperOs)};

    const QString miui = readProperty(QStringLiteral("ro.miui.ui.version.name"));
    if (miui.isEmpty())
        return std::nullopt;
    std::optional<qint64> major = firstNumber(miui);
    // Some builds write the version with its minor digit glued on (V140 for MIUI 14).
    if (major && *major >= 100)
        *major /= 10;
    return RomInfo{QStringLiteral("MIUI"), major};
}

std::optional<RomInfo> detectRomFromGetprop(const QString& getpropText) {
    return detectRom([&getpropText](const QString& key) { return readProp(getpropText, key); });
}

PhoneBrand brandFromManufacturer(const QString& manufacturer) {
    struct Family {
        PhoneBrand brand;
        std::array<const char*, 3> names;
    };
    static const Family families[] = {
        {PhoneBrand::xiaomi, {"xiaomi", "redmi", "poco"}},
        {PhoneBrand::oppo, {"oppo", "oneplus", "realme"}},
        {PhoneBrand::vivo, {"vivo", "iqoo", nullptr}},
        {PhoneBrand::huawei, {"huawei", nullptr, nullptr}},
        {PhoneBrand::honor, {"honor", nullptr, nullptr}},
        {PhoneBrand::samsung, {"samsung", nullptr, nullptr}},
    };
    const QString text = manufacturer.trimmed().toLower();
    if (text.isEmpty())
        return PhoneBrand::other;
    for (const Family& family : families) {
        for (const char* name : family.names) {
            if (name && text.contains(QLatin1String(name)))
                return family.brand;
        }
    }
    return PhoneBrand::other;
}

QString marketNameFromGetprop(const QString& getpropText) {
    // Xiaomi, Redmi and POCO; OPPO, OnePlus and realme (newer, then older ColorOS); vivo and
    // iQOO; HUAWEI and HONOR. Samsung, Google and others set none.
    static const char* const keys[] = {
        "ro.product.marketname",       "ro.product.odm.marketname", "ro.product.vendor.marketname",
        "ro.vendor.oplus.market.name", "ro.oppo.market.name",       "ro.vivo.market.name",
        "ro.vendor.vivo.market.name",  "ro.config.marketing_name",
    };
    for (const char* key : keys) {
        const QString name = readProp(getpropText, QLatin1String(key));
        if (!name.isEmpty())
            return name;
    }
    return {};
}

PhoneDevice withIdentity(PhoneDevice device, const QString& getpropText) {
    device.marketName = marketNameFromGetprop(getpropText);
    device.manufacturer = readProp(getpropText, QStringLiteral("ro.product.manufacturer"));
    device.model = readProp(getpropText, QStringLiteral("ro.product.model"));
    device.androidVersion = readProp(getpropText, QStringLiteral("ro.build.version.release"));
    if (std::optional<RomInfo> rom = detectRomFromGetprop(getpropText))
        device.rom = std::move(rom);
    return device;
}
