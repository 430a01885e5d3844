# The same materials' pairs, each after a line that names it; at K = 0.65
# the boosts (2.5, 0, 4.5).
irisfan-glass --gltf three-glasses.gltf --format pairs --white 0.65
