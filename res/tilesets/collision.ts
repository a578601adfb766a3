collision.png
16 16
