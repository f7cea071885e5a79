#include "TabChain.h"

QList<int> mainActionFirstOrder(const QList<bool>& insideCard) {
    const int count = int(insideCard.size());
    if (count == 0)
        return {};
    // The run of card stops that ends the chain, at most up to the main action.
    int runStart = count;
    while (runStart > 1 && insideCard[runStart - 1])
        --runStart;
    QList<int> order{0};
    for (int i = runStart; i < count; ++i)
        order << i;
    for (int i = 1; i < runStart; ++i)
        order << i;
    return order;
}

int tabStepIn(const QList<int>& order, int current, bool forward) {
    const qsizetype at = order.indexOf(current);
    if (at < 0)
        return -1;
    const qsizetype size = order.size();
    return order[(at + (forward ? 1 : size - 1)) % size];
}
