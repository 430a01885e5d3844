// SPDX-License-Identifier: Apache-2.0
// The CIE 1931 2-degree colour matching functions: how strongly the standard
// observer's x, y and z respond to light of one wavelength.
//
// The table is Debian colord-data's CIE1931-2deg-XYZ.cmf, 360 to 830 nm at
// 5 nm steps, turned into kColourMatching at build time
// (cmake/colour_matching_table.cmake). Between two samples each function is
// taken as linear, the plain reading of a tabulated function, so everything
// built on it (integrals, the spectral locus) is exact for the table as read.
#pragma once

struct ColourMatchingTable {
    double first_nm;
    double last_nm;
    int count;  // samples, first_nm to last_nm at even steps
    const double* x;
    const double* y;
    const double* z;
};

extern const ColourMatchingTable kColourMatching;

struct Xyz {
    double x;
    double y;
    double z;
};

// The sample's wavelength, and the three functions there.
double sample_wavelength(int sample);
Xyz sample_response(int sample);

// The functions at a wavelength, linear between samples; 0 outside the table.
Xyz colour_matching(double wavelength_nm);

// The integral of the (linear between samples) functions from one wavelength
// to another, in nm; exact for the table.
Xyz colour_matching_integral(double from_nm, double to_nm);
