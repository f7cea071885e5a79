.pragma library

// Items that read their content to a screen reader as one line (a control by its label, a row
// of a list) declare `readonly property bool speaksForContent: true`; the texts inside them are
// then left out of the accessibility tree, so that nothing is read twice.
function insideSpokenGroup(item) {
    for (let ancestor = item.parent; ancestor; ancestor = ancestor.parent) {
        if (ancestor.speaksForContent === true)
            return true;
    }
    return false;
}

// What an item in a row's slot adds to the row's line: its accessibleText when it shows one.
function slotText(item) {
    return item && item.visible && typeof item.accessibleText === "string" ? item.accessibleText
                                                                          : "";
}
