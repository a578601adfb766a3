tall-grass.png
32 24
