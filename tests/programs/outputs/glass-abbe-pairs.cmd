# A Cauchy fit to crown's n_d and V_d: indices near crown's own.
irisfan-glass --abbe 1.5168 64.17 --format pairs
