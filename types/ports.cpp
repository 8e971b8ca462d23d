#include "types/ports.h"

#include "framework/declare.h"

QX_GENERICPORT::QX_GENERICPORT(bool construct) {
  if (construct) Construct();
}

void QX_GENERICPORT::Construct() {
  qx::Declare(*this, ISCONNECTED, "ISCONNECTED");
  qx::Declare(*this, ISLINKED, "ISLINKED");
  qx::Declare(*this, COMPONENTLIST, "COMPONENTLIST");
}
