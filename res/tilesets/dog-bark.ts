dog-bark.png
8 8
