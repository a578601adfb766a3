notice-sign.png
16 16
