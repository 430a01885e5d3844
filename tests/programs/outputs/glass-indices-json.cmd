# Every value follows from the options by hand: the indices as given, the
# mean colour from the closed form (glass/white_balance.h) with boosts 1, 2
# and 4: (0.25 + 0.1 + 4/30, 0.4 + 0.1 + 0.2, 0.35 + 0.2 + 4/15) = (29/60,
# 0.7, 49/60).
irisfan-glass --ior-red 1.5 --ior-magenta 1.7 --boosts 1 2 4 --format json
