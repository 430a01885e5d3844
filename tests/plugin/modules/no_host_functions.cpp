// SPDX-License-Identifier: Apache-2.0
// A loadable module that exports no host function, to hand to the library as
// a wrong module handle.
#include "irisfan/abi.h"

IRISFAN_EXPORT int IRISFAN_CALL not_a_host_function() {
    return 0;
}
