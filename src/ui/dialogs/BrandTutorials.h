#pragma once

#include "AppStatus.h"
#include "PhoneBrand.h"
#include "UsbSighting.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Where one brand group hides USB debugging.
struct BrandTutorial {
    PhoneBrand brand = PhoneBrand::other;
    QString label;   // the selector's chip and the page title
    QString systems; // the vendor systems, shown in a badge
    QStringList developerSteps;
    QStringList usbSteps;
    QString note;

    bool operator==(const BrandTutorial&) const = default;
};

// Seven groups, one per PhoneBrand, in the selector's order.
const QList<BrandTutorial>& brandTutorials();

// The titles of a tutorial's two numbered sections.
QString developerSectionTitle();
QString usbSectionTitle();

// What a screen reader hears for a section's heading: "第 1 步：打开开发者模式".
QString tutorialSectionHeadingWords(int number, const QString& title);

// What choosing a brand says, since the steps change out of the focus's way: the brand, the
// first section's heading and its first step.
QString brandChoiceWords(const BrandTutorial& tutorial);

// Every brand has a tutorial.
const BrandTutorial& tutorialFor(PhoneBrand brand);

// The brand an arrow key moves the choice to in the selector: `step` places after `brand` (before
// it when negative), going round the ends as a group of radio buttons does.
PhoneBrand brandBeside(PhoneBrand brand, int step);

// The brand of the inspected phone; before any phone was inspected, the brand of a phone maker's
// phone on the USB bus; otherwise xiaomi.
PhoneBrand tutorialStartBrand(const std::optional<AppStatus>& appStatus,
                              const UsbSighting& usb = {});
