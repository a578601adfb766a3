tripwire.png
16 16
