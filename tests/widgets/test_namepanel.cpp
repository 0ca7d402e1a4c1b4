// Widget tests of the namepanel room.
