eyeball.png
16 16
