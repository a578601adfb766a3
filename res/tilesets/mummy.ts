mummy.png
16 24
