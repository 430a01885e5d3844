# The same materials in the JSON: the file, then each material's name and
# glass; no dispersion has no Abbe number (null).
irisfan-glass --gltf three-glasses.gltf --format json
