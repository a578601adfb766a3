light.png
4 4
