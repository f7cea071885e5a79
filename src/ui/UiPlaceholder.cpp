// Replaced by the view helpers.
