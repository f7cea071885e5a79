#include "IconCatalog.h"

#include <QFontDatabase>
#include <QHash>

namespace {

constexpr IconEntry entries[] = {
    {iconChevronRight, "chevron_right"},
    {iconBook, "book"},
    {iconCheckmark, "checkmark"},
    {iconClose, "xmark"},
    {iconInfoCircle, "info_circle"},
    {iconLock, "lock"},
    {iconArrowDownCircle, "arrow_down_circle"},
    {iconArrowRight, "arrow_right"},
    {iconArrowUpCircle, "arrow_up_circle"},
    {iconUturnLeft, "arrow_uturn_left"},
    {iconCopy, "doc_on_doc"},
    {iconExclamationMark, "exclamationmark"},
    {iconExclamationCircle, "exclamationmark_circle"},
    {iconWarningTriangle, "exclamationmark_triangle"},
    {iconLightbulb, "lightbulb"},
    {iconLink, "link"},
    {iconQuestionCircle, "question_circle"},
    {iconSparkles, "sparkles"},
    {iconTextAlignLeft, "text_alignleft"},
    {iconPhone, "device_phone_portrait"},
};

} // namespace

std::span<const IconEntry> iconCatalog() {
    return entries;
}

QString iconName(char32_t codePoint) {
    for (const IconEntry& entry : entries) {
        if (entry.codePoint == codePoint)
            return QString::fromLatin1(entry.name);
    }
    return {};
}

QString loadIconFont(const QString& path) {
    // addApplicationFont registers a file again on every call.
    static QHash<QString, QString> families;
    if (const auto it = families.constFind(path); it != families.constEnd())
        return *it;
    const int id = QFontDatabase::addApplicationFont(path);
    const QStringList loaded = QFontDatabase::applicationFontFamilies(id);
    const QString family = loaded.isEmpty() ? QString() : loaded.first();
    if (!family.isEmpty())
        families.insert(path, family);
    return family;
}
