checkpoint.png
16 16
