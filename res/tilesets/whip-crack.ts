whip-crack.png
8 8
