guard-alert.png
8 8
