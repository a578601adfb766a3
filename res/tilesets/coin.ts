coin.png
16 16
