# crown at K = 0.65, its indices at 700 and 400 nm: the boosts (2.5, 0,
# 4.5), n_d 1.5168 as published.
irisfan-glass crown --white 0.65 --indices wavelengths --format json
