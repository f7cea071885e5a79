#include "BrandTutorialTable.h"

#include "BrandTutorials.h"

BrandTutorialTable::BrandTutorialTable(QObject* parent) : QObject(parent) {}

QVariantList BrandTutorialTable::brands() const {
    QVariantList rows;
    for (const BrandTutorial& tutorial : brandTutorials()) {
        rows << QVariantMap{
            {QStringLiteral("brand"), phoneBrandName(tutorial.brand)},
            {QStringLiteral("label"), tutorial.label},
        };
    }
    return rows;
}

QVariantMap BrandTutorialTable::tutorial(const QString& brand) const {
    const QList<BrandTutorial>& tutorials = brandTutorials();
    const BrandTutorial* found = &tutorials.first();
    for (const BrandTutorial& tutorial : tutorials) {
        if (phoneBrandName(tutorial.brand) == brand) {
            found = &tutorial;
            break;
        }
    }
    return {
        {QStringLiteral("brand"), phoneBrandName(found->brand)},
        {QStringLiteral("label"), found->label},
        {QStringLiteral("systems"), found->systems},
        {QStringLiteral("developerSteps"), found->developerSteps},
        {QStringLiteral("usbSteps"), found->usbSteps},
        {QStringLiteral("note"), found->note},
        {QStringLiteral("choiceWords"), brandChoiceWords(*found)},
    };
}

QString BrandTutorialTable::developerSectionTitle() const {
    return ::developerSectionTitle();
}

QString BrandTutorialTable::usbSectionTitle() const {
    return ::usbSectionTitle();
}

QString BrandTutorialTable::sectionHeadingWords(int number, const QString& title) const {
    return tutorialSectionHeadingWords(number, title);
}

QString BrandTutorialTable::brandBeside(const QString& brand, int step) const {
    const QList<BrandTutorial>& tutorials = brandTutorials();
    PhoneBrand current = tutorials.first().brand;
    for (const BrandTutorial& tutorial : tutorials) {
        if (phoneBrandName(tutorial.brand) == brand)
            current = tutorial.brand;
    }
    return phoneBrandName(::brandBeside(current, step));
}
