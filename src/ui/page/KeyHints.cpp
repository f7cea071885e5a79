#include "KeyHints.h"

#include "Shortcuts.h"

KeyHints::KeyHints(QObject* parent) : QObject(parent) {}

QString KeyHints::text(const QString& hint) const {
    return keyHintText(hint, thisKeyboard());
}

QString KeyHints::words(const QString& hint) const {
    return keyHintWords(hint, thisKeyboard());
}
