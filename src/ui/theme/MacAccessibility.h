#pragma once

#include <functional>

// macOS's "Reduce motion" accessibility setting, and a way to hear when it changes.
bool macReducesMotion();
void observeMacAccessibilityChanges(std::function<void()> onChange);
