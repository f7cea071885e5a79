#include "MacAccessibility.h"

#import <AppKit/AppKit.h>

bool macReducesMotion()
{
    return NSWorkspace.sharedWorkspace.accessibilityDisplayShouldReduceMotion;
}

void observeMacAccessibilityChanges(std::function<void()> onChange)
{
    // The observer lives as long as the application; the block keeps its own copy.
    [NSWorkspace.sharedWorkspace.notificationCenter
        addObserverForName:NSWorkspaceAccessibilityDisplayOptionsDidChangeNotification
                    object:nil
                     queue:NSOperationQueue.mainQueue
                usingBlock:^(NSNotification*) {
                  onChange();
                }];
}
