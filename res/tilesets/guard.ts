guard.png
16 16
