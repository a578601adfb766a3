light-alarm.png
4 4
