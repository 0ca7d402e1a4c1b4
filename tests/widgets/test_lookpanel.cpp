// Widget tests of the lookpanel room.
