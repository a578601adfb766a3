raptor.png
24 16
