#pragma once

#include <QList>

// The order Tab follows on a card whose main action is reached before the texts above it.
// `insideCard` holds, for each stop of the window's Tab chain starting at the main action (at
// index 0), whether the stop lies in the card. The card's stops that come just before the main
// action (the run of card stops that ends the chain) move to right after it; every other stop
// keeps its place. The result lists chain indices.
QList<int> mainActionFirstOrder(const QList<bool>& insideCard);

// The chain index that Tab (forward) or Shift+Tab moves to from the stop at chain index
// `current`, going round `order`; -1 when `current` is not in it.
int tabStepIn(const QList<int>& order, int current, bool forward);
