font3.png
8 8
