// Widget tests of the notespage room.
