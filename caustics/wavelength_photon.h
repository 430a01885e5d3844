// SPDX-License-Identifier: Apache-2.0
// The spectral reference's photon: light of one real wavelength, refracted by
// the host itself with each glass's own index at that wavelength, coloured by
// the colour matching functions. The library is not called.
#pragma once

#include "caustics/glass_filter.h"
#include "caustics/light.h"
#include "caustics/photon_path.h"

// `filter`: the caller's, kept from photon to photon (start_path).
PhotonEnd trace_wavelength_photon(const RenderContext& context, const EmittedPhoton& photon,
                                  double wavelength_nm, GlassFilter* filter);
