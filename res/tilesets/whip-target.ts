whip-target.png
16 16
