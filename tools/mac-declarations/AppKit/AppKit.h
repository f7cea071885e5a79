#pragma once
// The AppKit classes and functions used on macOS, as Apple documents them.

#include <Foundation/Foundation.h>

@class NSWindow;

@interface NSResponder : NSObject
@end

@interface NSView : NSResponder
@property(readonly, assign) NSWindow* window; // nil while the view is in no window
@end

@interface NSWindow : NSResponder
@end

@protocol NSApplicationDelegate <NSObject>
@end

@interface NSApplication : NSResponder
@property(weak) id<NSApplicationDelegate> delegate;
@end

// The shared application (the instance of NSApplication once it exists).
extern __kindof NSApplication* NSApp;

@interface NSWorkspace : NSObject
@property(class, readonly, strong) NSWorkspace* sharedWorkspace;
// The workspace's own center: its notifications come nowhere else.
@property(readonly, strong) NSNotificationCenter* notificationCenter;
@property(readonly) BOOL accessibilityDisplayShouldReduceMotion; // macOS 10.12
@end

// Posted on the workspace's center when an accessibility display option changes.
extern NSNotificationName const NSWorkspaceAccessibilityDisplayOptionsDidChangeNotification;

typedef NSString* NSAccessibilityNotificationName;
typedef NSString* NSAccessibilityNotificationUserInfoKey;

typedef enum NSAccessibilityPriorityLevel : NSInteger {
    NSAccessibilityPriorityLow = 10,
    NSAccessibilityPriorityMedium = 50,
    NSAccessibilityPriorityHigh = 90,
} NSAccessibilityPriorityLevel;

// Asks assistive apps to speak the user info's announcement (a string) at its priority (an
// NSNumber of NSAccessibilityPriorityLevel).
extern NSAccessibilityNotificationName const NSAccessibilityAnnouncementRequestedNotification;
extern NSAccessibilityNotificationUserInfoKey const NSAccessibilityAnnouncementKey;
extern NSAccessibilityNotificationUserInfoKey const NSAccessibilityPriorityKey;

#ifdef __cplusplus
extern "C" {
#endif
void NSAccessibilityPostNotificationWithUserInfo(
    id element, NSAccessibilityNotificationName notification,
    NSDictionary<NSAccessibilityNotificationUserInfoKey, id>* userInfo);
#ifdef __cplusplus
}
#endif
