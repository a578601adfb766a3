bat.png
16 16
