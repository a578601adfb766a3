switch-basic.png
16 16
