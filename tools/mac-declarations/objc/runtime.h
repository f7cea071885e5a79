#pragma once
#include <objc/objc.h>

#ifdef __cplusplus
extern "C" {
#endif

// Adds a method to cls unless cls itself already implements name (an inherited one is
// overridden); types is the method's type encoding (return type, self, _cmd, arguments).
BOOL class_addMethod(Class cls, SEL name, IMP imp, const char* types);

#ifdef __cplusplus
}
#endif
