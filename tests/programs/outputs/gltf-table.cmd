# Three glass materials of a glTF file (three-glasses.gltf), in the file's
# order, its table material left out. Without dispersion both indices are the
# material's ior; crown's n_d with a dispersion of 0.3 (V_d 66.7, crown's 64.2) gets
# indices within 3e-4 of crown's own (glass-crown.out); the boosts of K = 1.
irisfan-glass --gltf three-glasses.gltf
