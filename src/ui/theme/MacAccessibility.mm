#include "MacAccessibility.h"

#include <QString>
#include <QWindow>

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

void postMacAnnouncement(QWindow* window, const QString& message, bool assertive)
{
    if (message.isEmpty())
        return;
    // A Qt window's id is its NSView; the announcement comes from the view's NSWindow, or from
    // the application while the window has none.
    NSView* view = window && window->handle() ? reinterpret_cast<NSView*>(window->winId()) : nil;
    id element = view.window ? static_cast<id>(view.window) : static_cast<id>(NSApp);
    const NSAccessibilityPriorityLevel priority =
        assertive ? NSAccessibilityPriorityHigh : NSAccessibilityPriorityMedium;
    // UTF-16 as it stands: Qt's own conversion (toNSString) is declared for Darwin builds only.
    // Created here, so released here; the dictionary holds its own reference meanwhile.
    const CFStringRef text = CFStringCreateWithCharacters(
        kCFAllocatorDefault, reinterpret_cast<const UniChar*>(message.utf16()), message.size());
    if (!text)
        return;
    NSAccessibilityPostNotificationWithUserInfo(
        element, NSAccessibilityAnnouncementRequestedNotification, @{
            NSAccessibilityAnnouncementKey : (NSString*)text,
            NSAccessibilityPriorityKey : @(priority),
        });
    CFRelease(text);
}
