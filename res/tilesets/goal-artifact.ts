goal-artifact.png
16 16
