// The count of objects the library could not make, and the mark that tells
// stand-ins (and everything below them) from the host's objects.
#include "qxbase/framework/detached.h"

namespace qx {

std::atomic<unsigned long> MissingObjects::s_count{0};

namespace standin {
QX_Containable& Mark() {
  static QX_Containable mark;
  return mark;
}

int& Building() {
  static int building = 0;
  return building;
}
}  // namespace standin

bool InsideStandIn(const QX_Containable* object) {
  if (standin::Building() > 0) return true;
  const QX_Containable* mark = &standin::Mark();
  for (; object; object = object->Owner()) {
    if (object == mark) return true;
  }
  return false;
}

}  // namespace qx
