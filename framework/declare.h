// Declaring a type's properties in Construct.
#pragma once

#include "qxbase/host/tevexp.h"

namespace qx {

// Directions of control ports.
constexpr int kInputSide = 4;
constexpr int kOutputSide = 8;

// Declares member as property `name` of owner. The member's own AddProperty is
// the plain, external or virtual form, as its type decides.
template <class Member>
auto* Declare(QX_Container& owner, Member& member, const char* name, const char* description = nullptr,
              int direction = 0) {
  return member.AddProperty(&owner, name, description, direction, false);
}

// A signal port of a model: declared on its side and kept out of the exports.
template <class Port>
void DeclareSignalPort(QX_Container& owner, Port& port, const char* name, int direction) {
  Declare(owner, port, name, nullptr, direction)->UnsetIsToBeExported();
}

}  // namespace qx
