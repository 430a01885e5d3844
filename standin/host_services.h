// SPDX-License-Identifier: Apache-2.0
// The one host layer. The stand-in host exports the four host functions once
// (host_functions.cpp), declared only by include/irisfan/host_functions.h,
// and forwards each call to the services of the host that the calling thread
// runs, which implements HostServices.
#pragma once

#include "irisfan/abi.h"
#include "irisfan/host_records.h"

struct HostServices {
    // mi_random: a double from 0 to 1.
    virtual double random() = 0;
    // mi_phen_eval: the address of the evaluated value of the parameter whose
    // slot is `parameter`.
    virtual const void* phen_eval(const RenderState* state, const void* parameter) = 0;
    // mi_refraction_dir: fills `direction` from the index of the side the
    // photon comes from to that of the side it goes to.
    virtual HostBoolean refraction_dir(Vector* direction, const RenderState* state, float ior_in,
                                       float ior_out) = 0;
    // mi_photon_transmission_specular: sends the photon on; both records are
    // the library's and live during the call only.
    virtual HostBoolean photon_transmission_specular(const Color* energy, const RenderState* state,
                                                     const Vector* direction) = 0;

  protected:
    ~HostServices() = default;
};

// The host the calling thread runs, or null (then the thread's recorder takes
// the calls).
HostServices* thread_host();

// Makes `host` the calling thread's host for the scope, and puts back the one
// before it at the end.
class ScopedThreadHost {
  public:
    explicit ScopedThreadHost(HostServices* host);
    ~ScopedThreadHost();
    ScopedThreadHost(const ScopedThreadHost&) = delete;
    ScopedThreadHost& operator=(const ScopedThreadHost&) = delete;

  private:
    HostServices* previous_;
};
