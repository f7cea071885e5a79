#pragma once

#include <QEvent>
#include <optional>

// What last moved the keyboard focus, or pressed on the window.
enum class FocusCause { keyboard, pointer, program };

// What an event tells of the focus: a focus arriving by Tab or Shift+Tab (or a shortcut) came
// from the keyboard, one arriving by a click, and any press of a mouse, finger or pen, from the
// pointer; any other arriving focus was given by the program. Nothing for other events.
std::optional<FocusCause> focusCauseOf(QEvent::Type type, Qt::FocusReason reason);

// Whether the focused control shows its focus ring after `cause`. The ring is for the user who
// moves the focus with the keyboard: it shows from that on until a pointer press, and a focus
// the program gives (at start, after a card or a dialog went away) keeps what was shown.
bool focusRingShownAfter(bool shownBefore, FocusCause cause);
