#pragma once

class QQuickView;

// App's entry point: builds the root of the UI inside the window that the shell owns.
void runAssistantApp(QQuickView& window);

// Ends the application with exit code 0.
void quitApplication();
