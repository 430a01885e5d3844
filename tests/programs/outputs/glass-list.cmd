# Each glass's n_d and V_d as its source publishes them (tests/glass's
# catalogue test holds the figures), and the wavelengths its formula is given
# for.
irisfan-glass --list
