lavaball.png
16 16
