#pragma once

class QQuickView;
class AssistantController;

// App's entry point: builds the root of the UI inside the window that the shell owns.
// Without a controller, the production one (bundled adb, built-in digests) is created.
void runAssistantApp(QQuickView& window, AssistantController* controller = nullptr);

// Asks the application to end with exit code 0.
void quitApplication();
