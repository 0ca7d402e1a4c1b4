// Widget tests of the triggers.
