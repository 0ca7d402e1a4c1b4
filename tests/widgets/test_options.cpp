// Widget tests of the options room.
