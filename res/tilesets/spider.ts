spider.png
16 16
