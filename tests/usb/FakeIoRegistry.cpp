#include "FakeIoRegistry.h"

#include <CoreFoundation/CoreFoundation.h>
#include <IOKit/IOKitLib.h>

#include <cstring>
#include <map>
#include <set>

namespace {

enum FakeTypeId : CFTypeID { stringType = 7, numberType = 22, dataType = 20, dictionaryType = 18 };

struct CfObject {
    CFTypeID type;
    FakeProperty value;
    int references = 1;
};

struct IoObject {
    const FakeRegistryEntry* entry = nullptr; // an entry, or
    QList<const FakeRegistryEntry*> items;    // an iterator
    qsizetype next = 0;
    bool invalidOnceWalked = false;
    int references = 1;
};

FakeRegistry registry;
std::set<CfObject*> cfObjects;
std::map<io_object_t, IoObject> ioObjects;
io_object_t nextHandle = 100;
int badReleases = 0;

CfObject* cfObject(CFTypeRef ref) {
    auto* object = static_cast<CfObject*>(const_cast<void*>(ref));
    return cfObjects.count(object) ? object : nullptr;
}

CFTypeRef createCf(CFTypeID type, FakeProperty value) {
    auto* object = new CfObject{type, std::move(value)};
    cfObjects.insert(object);
    return object;
}

io_object_t createIo(IoObject object) {
    ioObjects.emplace(nextHandle, std::move(object));
    return nextHandle++;
}

QString stringOf(CFTypeRef ref) {
    const CfObject* object = cfObject(ref);
    return object && object->type == stringType ? std::get<QString>(object->value) : QString();
}

} // namespace

void installFakeRegistry(const FakeRegistry& newRegistry) {
    for (CfObject* object : cfObjects)
        delete object;
    cfObjects.clear();
    ioObjects.clear();
    badReleases = 0;
    registry = newRegistry;
}

FakeRegistryLedger fakeRegistryLedger() {
    return {int(cfObjects.size()), int(ioObjects.size()), badReleases};
}

extern "C" {

const CFAllocatorRef kCFAllocatorDefault = nullptr;
const mach_port_t kIOMainPortDefault = 0;

CFTypeRef CFRetain(CFTypeRef ref) {
    if (CfObject* object = cfObject(ref))
        ++object->references;
    else
        ++badReleases;
    return ref;
}

void CFRelease(CFTypeRef ref) {
    CfObject* object = cfObject(ref);
    if (!object) {
        ++badReleases;
        return;
    }
    if (--object->references == 0) {
        cfObjects.erase(object);
        delete object;
    }
}

CFTypeID CFGetTypeID(CFTypeRef ref) {
    const CfObject* object = cfObject(ref);
    return object ? object->type : 0;
}

CFTypeID CFStringGetTypeID(void) {
    return stringType;
}

CFTypeID CFNumberGetTypeID(void) {
    return numberType;
}

CFStringRef CFStringCreateWithCString(CFAllocatorRef, const char* text, CFStringEncoding encoding) {
    if (encoding != kCFStringEncodingUTF8)
        return nullptr;
    return static_cast<CFStringRef>(createCf(stringType, QString::fromUtf8(text)));
}

CFStringRef CFStringCreateWithCharacters(CFAllocatorRef, const UniChar* characters, CFIndex count) {
    return static_cast<CFStringRef>(createCf(
        stringType, QString(reinterpret_cast<const QChar*>(characters), qsizetype(count))));
}

CFIndex CFStringGetLength(CFStringRef string) {
    return stringOf(string).size();
}

void CFStringGetCharacters(CFStringRef string, CFRange range, UniChar* buffer) {
    const QString text = stringOf(string);
    Q_ASSERT(range.location >= 0 && range.location + range.length <= text.size());
    std::memcpy(buffer, text.utf16() + range.location, size_t(range.length) * sizeof(UniChar));
}

Boolean CFNumberGetValue(CFNumberRef number, CFNumberType type, void* value) {
    const CfObject* object = cfObject(number);
    if (!object || object->type != numberType || type != kCFNumberLongLongType)
        return false;
    *static_cast<long long*>(value) = std::get<long long>(object->value);
    return true;
}

kern_return_t IOObjectRelease(io_object_t handle) {
    const auto found = ioObjects.find(handle);
    if (found == ioObjects.end()) {
        ++badReleases;
        return 5;
    }
    if (--found->second.references == 0)
        ioObjects.erase(found);
    return KERN_SUCCESS;
}

boolean_t IOObjectConformsTo(io_object_t handle, const io_name_t className) {
    const auto found = ioObjects.find(handle);
    return found != ioObjects.end() && found->second.entry &&
           found->second.entry->className == QByteArray(className);
}

io_object_t IOIteratorNext(io_iterator_t handle) {
    const auto found = ioObjects.find(handle);
    if (found == ioObjects.end() || found->second.next >= found->second.items.size())
        return IO_OBJECT_NULL;
    IoObject& iterator = found->second;
    IoObject entry;
    entry.entry = iterator.items[iterator.next++];
    return createIo(std::move(entry));
}

boolean_t IOIteratorIsValid(io_iterator_t handle) {
    const auto found = ioObjects.find(handle);
    return found != ioObjects.end() &&
           !(found->second.invalidOnceWalked && found->second.next >= found->second.items.size());
}

CFMutableDictionaryRef IOServiceMatching(const char* className) {
    return static_cast<CFMutableDictionaryRef>(
        const_cast<void*>(createCf(dictionaryType, QString::fromUtf8(className))));
}

kern_return_t IOServiceGetMatchingServices(mach_port_t, CFDictionaryRef matching,
                                           io_iterator_t* existing) {
    const CfObject* object = cfObject(matching);
    const QByteArray className =
        object && object->type == dictionaryType ? std::get<QString>(object->value).toUtf8() : "";
    CFRelease(matching);
    if (registry.matchingFails || className.isEmpty())
        return 5;
    IoObject iterator;
    for (const FakeRegistryEntry& service : std::as_const(registry.services))
        if (service.className == className)
            iterator.items.append(&service);
    iterator.invalidOnceWalked = registry.changesWhileWalked;
    *existing = createIo(std::move(iterator));
    return KERN_SUCCESS;
}

kern_return_t IORegistryEntryGetChildIterator(io_registry_entry_t handle, const io_name_t plane,
                                              io_iterator_t* iterator) {
    const auto found = ioObjects.find(handle);
    if (found == ioObjects.end() || !found->second.entry ||
        std::strcmp(plane, kIOServicePlane) != 0)
        return 5;
    IoObject children;
    for (const FakeRegistryEntry& child : found->second.entry->children)
        children.items.append(&child);
    *iterator = createIo(std::move(children));
    return KERN_SUCCESS;
}

CFTypeRef IORegistryEntryCreateCFProperty(io_registry_entry_t handle, CFStringRef key,
                                          CFAllocatorRef, IOOptionBits) {
    const auto found = ioObjects.find(handle);
    if (found == ioObjects.end() || !found->second.entry)
        return nullptr;
    const auto property = found->second.entry->properties.find(stringOf(key).toUtf8());
    if (property == found->second.entry->properties.end())
        return nullptr;
    const CFTypeID type = std::holds_alternative<long long>(*property) ? numberType
                          : std::holds_alternative<QString>(*property) ? stringType
                                                                       : dataType;
    return createCf(type, *property);
}

} // extern "C"
