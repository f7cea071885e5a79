// macOS only: Qt's application delegate answers secure state restoration only from Qt 6.6
// on; add the answer to it where it is missing.
#import <AppKit/AppKit.h>
#include <objc/runtime.h>

#include "ApplicationDelegate.h"

static BOOL zorvanSupportsSecureRestorableState(id, SEL, NSApplication*)
{
    return applicationSupportsSecureRestorableState() ? YES : NO;
}

void installMacApplicationDelegateAnswers()
{
    id delegate = NSApp.delegate;
    SEL selector = @selector(applicationSupportsSecureRestorableState:);
    if (delegate == nil || [delegate respondsToSelector:selector])
        return;
    NSString* types = [NSString stringWithFormat:@"%s@:@", @encode(BOOL)];
    class_addMethod([delegate class], selector, (IMP)zorvanSupportsSecureRestorableState,
                    types.UTF8String);
}
