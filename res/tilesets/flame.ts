flame.png
8 8
