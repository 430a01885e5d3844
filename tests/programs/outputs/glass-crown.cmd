# crown's n_d and V_d as its data sheet publishes them; at K = 1 the
# boosts of the balance's closed form (glass/white_balance.h), bm = 10K - 2 = 8,
# bc = bm/3 - 1.5, by = 10K - 2.5 - bm/3, and a mean colour of (1, 1, 1).
irisfan-glass crown
