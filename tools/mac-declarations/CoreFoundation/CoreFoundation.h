#pragma once
// The Core Foundation functions used on macOS, as Apple documents them. Ownership: a function
// with Create or Copy in its name returns a reference the caller releases with CFRelease (the
// Create Rule); Get functions return references the caller does not own.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef unsigned char Boolean;
typedef uint32_t UInt32;
typedef long CFIndex;
typedef unsigned long CFTypeID;
typedef unsigned short UniChar; // one UTF-16 code unit

typedef const void* CFTypeRef;
typedef const struct __CFAllocator* CFAllocatorRef;
typedef const struct __CFString* CFStringRef;
typedef const struct __CFNumber* CFNumberRef;
typedef const struct __CFDictionary* CFDictionaryRef;
typedef struct __CFDictionary* CFMutableDictionaryRef;

typedef struct {
    CFIndex location;
    CFIndex length;
} CFRange;

static inline CFRange CFRangeMake(CFIndex location, CFIndex length) {
    CFRange range = {location, length};
    return range;
}

// NULL works as well: the current default allocator.
extern const CFAllocatorRef kCFAllocatorDefault;

CFTypeRef CFRetain(CFTypeRef object);
void CFRelease(CFTypeRef object); // object must not be NULL
CFTypeID CFGetTypeID(CFTypeRef object);

typedef UInt32 CFStringEncoding;
enum { kCFStringEncodingUTF8 = 0x08000100 };
CFTypeID CFStringGetTypeID(void);
CFStringRef CFStringCreateWithCString(CFAllocatorRef allocator, const char* text,
                                      CFStringEncoding encoding);
CFStringRef CFStringCreateWithCharacters(CFAllocatorRef allocator, const UniChar* characters,
                                         CFIndex count);
CFIndex CFStringGetLength(CFStringRef string); // in UTF-16 code units
void CFStringGetCharacters(CFStringRef string, CFRange range, UniChar* buffer);

typedef CFIndex CFNumberType;
enum { kCFNumberLongLongType = 11 };
CFTypeID CFNumberGetTypeID(void);
// False when the value does not fit the type asked for (an approximation is written then).
Boolean CFNumberGetValue(CFNumberRef number, CFNumberType type, void* value);

#ifdef __cplusplus
}
#endif
