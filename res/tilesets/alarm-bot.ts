alarm-bot.png
16 16
