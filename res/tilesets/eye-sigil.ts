eye-sigil.png
16 16
