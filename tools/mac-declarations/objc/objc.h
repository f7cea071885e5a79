#pragma once
// The Objective-C runtime's basic types (id, SEL and Class are the compiler's own).

typedef bool BOOL; // as on Apple silicon; signed char on Intel Macs
#define YES ((BOOL)1)
#define NO ((BOOL)0)
#define nil __null

// A method implementation: a C function taking self and _cmd first. Called only after a cast
// to its real type.
typedef void (*IMP)(void);
