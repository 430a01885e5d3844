# At K = 0.65 the balance's closed form gives the boosts (2.5, 0, 4.5).
irisfan-glass crown --white 0.65 --format pairs
