#pragma once

// A registry behind the Core Foundation and IOKit functions that IoRegistryUsbBus calls, so that
// the real reader runs on Linux (declarations: tools/mac-declarations). It keeps count of every
// CF object and IOKit object it hands out, so a test sees what the reader failed to release.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <variant>

// A property's value: a CFNumber, a CFString, or a CFData (a type the reader does not expect).
using FakeProperty = std::variant<long long, QString, QByteArray>;

struct FakeRegistryEntry {
    QByteArray className; // an exact class: IOObjectConformsTo knows no superclasses
    QMap<QByteArray, FakeProperty> properties;
    QList<FakeRegistryEntry> children; // in the service plane
};

struct FakeRegistry {
    QList<FakeRegistryEntry> services; // the matching iterates those of the class asked for
    bool matchingFails = false;
    bool changesWhileWalked = false; // the top iterator is invalid once walked
};

struct FakeRegistryLedger {
    int liveCfObjects = 0;
    int liveIoObjects = 0;
    int badReleases = 0; // a release of something not handed out, or released already
};

// Replaces the registry and clears the ledger.
void installFakeRegistry(const FakeRegistry& registry);
FakeRegistryLedger fakeRegistryLedger();
