arti-fact.png
16 16
