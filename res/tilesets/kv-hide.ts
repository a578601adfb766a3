kv-hide.png
32 32
