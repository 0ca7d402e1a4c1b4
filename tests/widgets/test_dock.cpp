// Widget tests of the dock.
