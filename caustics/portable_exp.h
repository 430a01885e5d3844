// SPDX-License-Identifier: Apache-2.0
// The exponential and the natural logarithm by the host's own arithmetic, for the same reason as
// portable_trig.h: the C libraries of Linux and Windows round some of their
// results differently, and a photon's power off by one bit can change a
// pixel. Accurate to a few units in the last place.
#pragma once

// e^x; 0 below about -745, where e^x is no double.
double portable_exp(double x);
// ln x for a finite x above 0.
double portable_log(double x);
