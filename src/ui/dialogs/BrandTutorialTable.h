#pragma once

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The connection tutorial's rows for QML, read from brandTutorials(); QML keeps no copy of
// the texts. Brands are named as in the code ("xiaomi", "honor").
class BrandTutorialTable : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList brands READ brands CONSTANT)
    Q_PROPERTY(QString developerSectionTitle READ developerSectionTitle CONSTANT)
    Q_PROPERTY(QString usbSectionTitle READ usbSectionTitle CONSTANT)

public:
    explicit BrandTutorialTable(QObject* parent = nullptr);

    // One {brand, label} per row, in the selector's order.
    QVariantList brands() const;
    QString developerSectionTitle() const;
    QString usbSectionTitle() const;
    Q_INVOKABLE QString sectionHeadingWords(int number, const QString& title) const;
    // The row of a brand: brand, label, systems, developerSteps, usbSteps, note, and choiceWords
    // (what choosing it says). An unknown
    // name gets the first row, the same one the dialog starts on without a phone.
    Q_INVOKABLE QVariantMap tutorial(const QString& brand) const;
    // The brand an arrow key chooses next (brandBeside).
    Q_INVOKABLE QString brandBeside(const QString& brand, int step) const;
};
