// The contact pass eight lanes wide, for processors with AVX2: this unit alone is compiled for
// AVX2 (see CMakeLists.txt), and ContactSolver.cpp takes it only where the processor has it.
#include "platform/physics/internal/ContactPass.h"

#if defined(STICKFOLK_HAVE_AVX2_PASS)
#if !defined(STICKFOLK_LANES_AVX2)
#error "ContactPassAvx2.cpp must be compiled with -mavx2"
#endif

namespace detail {

const ContactPasses& Avx2ContactPasses() {
    return STICKFOLK_LANES_ISA::kContactPasses<STICKFOLK_LANES_ISA::Avx2Lanes>;
}

}  // namespace detail
#endif
