// The 28 containers, instantiated here and exported (see the declarations in
// the header) for models outside the library.
#include "qxbase/framework/multi_index_container.h"

using namespace qx::kinds;

// Explicit instantiations of every ordered mix of integer and string kinds over two, three and
// four indices: 4 + 8 + 16 = 28. There is one for each alias the header declares extern, so each
// container is compiled and exported once, here.
template class qx::QX_BASE_N<I, I>;
template class qx::QX_BASE_N<I, S>;
template class qx::QX_BASE_N<S, I>;
template class qx::QX_BASE_N<S, S>;
template class qx::QX_BASE_N<I, I, I>;
template class qx::QX_BASE_N<I, I, S>;
template class qx::QX_BASE_N<I, S, I>;
template class qx::QX_BASE_N<I, S, S>;
template class qx::QX_BASE_N<S, I, I>;
template class qx::QX_BASE_N<S, I, S>;
template class qx::QX_BASE_N<S, S, I>;
template class qx::QX_BASE_N<S, S, S>;
// The four-index block has 2^4 = 16 combinations, listed in the same order as the header's
// aliases.
template class qx::QX_BASE_N<I, I, I, I>;
template class qx::QX_BASE_N<I, I, I, S>;
template class qx::QX_BASE_N<I, I, S, I>;
template class qx::QX_BASE_N<I, I, S, S>;
template class qx::QX_BASE_N<I, S, I, I>;
template class qx::QX_BASE_N<I, S, I, S>;
template class qx::QX_BASE_N<I, S, S, I>;
template class qx::QX_BASE_N<I, S, S, S>;
template class qx::QX_BASE_N<S, I, I, I>;
template class qx::QX_BASE_N<S, I, I, S>;
template class qx::QX_BASE_N<S, I, S, I>;
template class qx::QX_BASE_N<S, I, S, S>;
template class qx::QX_BASE_N<S, S, I, I>;
template class qx::QX_BASE_N<S, S, I, S>;
template class qx::QX_BASE_N<S, S, S, I>;
template class qx::QX_BASE_N<S, S, S, S>;
