kv.png
16 16
