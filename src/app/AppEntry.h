#pragma once

class QQuickView;
class AssistantController;

// Sets the application font and registers the icon font. Called before the first window is
// made: a font registered later makes every window lay all of its texts out again.
void prepareAssistantFonts();

// App's entry point: builds the root of the UI inside the window that the shell owns.
// Without a controller, the production one (bundled adb, built-in digests) is created.
void runAssistantApp(QQuickView& window, AssistantController* controller = nullptr);

// Asks the application to end with exit code 0.
void quitApplication();
