#pragma once
// The IOKit functions used on macOS, as Apple documents them. Every io_object_t a function
// returns (an entry, an iterator) is released with IOObjectRelease; CF values from Create
// functions with CFRelease.

#include <CoreFoundation/CoreFoundation.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int kern_return_t;
#define KERN_SUCCESS 0
typedef unsigned int mach_port_t;
#define MACH_PORT_NULL 0
typedef int boolean_t;
typedef UInt32 IOOptionBits;
typedef char io_name_t[128];

typedef mach_port_t io_object_t;
typedef io_object_t io_registry_entry_t;
typedef io_object_t io_iterator_t;
typedef io_object_t io_service_t;
#define IO_OBJECT_NULL ((io_object_t)0)

#define kIOServicePlane "IOService"
// The default main port (macOS 12 and later); MACH_PORT_NULL means the same.
extern const mach_port_t kIOMainPortDefault;

kern_return_t IOObjectRelease(io_object_t object);
boolean_t IOObjectConformsTo(io_object_t object, const io_name_t className);

// Zero at the end, or when the iteration was invalidated.
io_object_t IOIteratorNext(io_iterator_t iterator);
// False when the registry changed under the iterator; ask after IOIteratorNext returned zero.
boolean_t IOIteratorIsValid(io_iterator_t iterator);

// A matching dictionary the caller owns, null on failure.
CFMutableDictionaryRef IOServiceMatching(const char* className);
// Always consumes one reference of matching, whatever it returns.
kern_return_t IOServiceGetMatchingServices(mach_port_t mainPort, CFDictionaryRef matching,
                                           io_iterator_t* existing);

kern_return_t IORegistryEntryGetChildIterator(io_registry_entry_t entry, const io_name_t plane,
                                              io_iterator_t* iterator);
// A snapshot of the entry's own property, which the caller releases; null when it has none.
// options: none defined, pass 0.
CFTypeRef IORegistryEntryCreateCFProperty(io_registry_entry_t entry, CFStringRef key,
                                          CFAllocatorRef allocator, IOOptionBits options);

#ifdef __cplusplus
}
#endif
