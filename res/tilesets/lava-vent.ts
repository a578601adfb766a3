lava-vent.png
16 16
