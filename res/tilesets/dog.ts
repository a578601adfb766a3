dog.png
16 16
