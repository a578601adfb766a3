statue.png
16 32
