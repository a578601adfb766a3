hide-icon.png
16 16
