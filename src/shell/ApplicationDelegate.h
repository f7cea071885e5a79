#pragma once

class QGuiApplication;

// The application's two answers to the platform: closing the last window quits, and the
// application opts in to secure state restoration (it stores no state of its own).
void installApplicationDelegate(QGuiApplication& application);

bool applicationShouldTerminateAfterLastWindowClosed();
bool applicationSupportsSecureRestorableState();
