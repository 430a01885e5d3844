# The catalogue as JSON: each glass's n_d and V_d from its formula, as a
# single glass's JSON gives them, and the wavelengths the formula is given for.
irisfan-glass --list --format json
