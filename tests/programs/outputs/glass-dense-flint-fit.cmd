# dense flint's n_d and V_d as its data sheet publishes them; the fit's
# errors at each hue, and magenta, which has no wavelength.
irisfan-glass dense-flint --fit
