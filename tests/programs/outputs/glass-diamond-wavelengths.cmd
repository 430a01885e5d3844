# Diamond's formula is given up to 644 nm: its index at 700 nm is
# extrapolated, and standard error says so.
irisfan-glass diamond --indices wavelengths
