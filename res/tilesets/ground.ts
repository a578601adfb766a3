ground.png
16 16
25 lava-top.anim
29 lava.anim
