# Boosts of one's own: the mean colour from the closed form
# (glass/white_balance.h), (29/60, 0.7, 49/60) for boosts 1, 2 and 4.
irisfan-glass crown --boosts 1 2 4
