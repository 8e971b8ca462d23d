// A 1-D distribution on a domain, prepared as a host would prepare them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "qxbase/distributions/dist1d/distribution1d.h"
#include "tests/distribution_fixture.h"
#include "tests/distribution_table.h"

// Tells the generic fixture how to make a 1-D distribution and where its domain, order and
// integral properties live. The member-pointer arrays hold one entry per axis, so each holds only
// the x member here.
template <>
struct fixture::Members<QX_DISTRIBUTION1D> {
  using Model = QX_DISTRIBUTION1D;
  static Model* Make() { return DISTRIBUTION1DFactory(); }
  static constexpr QX_External<QX_DOMAIN> Model::*kDomain[] = {&Model::XDOMAIN};
  static constexpr QX_INTEGERPARAMETER Model::*kOrder[] = {&Model::HIGHESTORDERXDERIVATIVE};
  static constexpr QX_INTEGERPARAMETER Model::*kOrderUsed[] = {&Model::HIGHESTORDERXDERIVATIVEUSED};
  static constexpr QX_STRINGSET Model::*kIntegrals = &Model::INTEGRALS;
  static inline const std::vector<std::string> kAllIntegrals = {"idx"};
  // Gives each array's name and address. VALUE is reached through a dereference, the other arrays
  // directly.
  static std::vector<std::pair<const char*, const QX_Containable*>> Arrays(Model& d) {
    return {{"VALUE", &*d.VALUE}, {"DDX", &d.DDX}, {"D2DX2", &d.D2DX2}, {"IDX", &d.IDX}};
  }
};

// Every site of the 1-D table runs along its one axis.
template <>
struct fixture::Table<QX_DISTRIBUTION1D> {
  // With a single axis, every site maps to axis 0 whatever its index.
  static int AxisOf(int) { return 0; }
};

struct LineSetup {
  std::string method = "BFD1";
  int sections = 1;
  int order = 1;          // the domain's HIGHESTORDERDERIVATIVE, fixed when 2
  int orderUsed = -1;     // HIGHESTORDERXDERIVATIVEUSED fixed from outside, when not -1
  bool integrals = false;
  double length = 1.0;
};

class Line : public fixture::Distributed<QX_DISTRIBUTION1D> {
 public:
  // The base is built first from Grid(setup), so domains[0] already exists when domain is copied
  // from it.
  explicit Line(const LineSetup& setup) : Distributed(Grid(setup)), domain(domains[0]) {}

  int EndNode() const { return Distributed::EndNode(0); }
  double X(int node) const { return At(0, node); }

  QX_DOMAIN* domain;

 private:
  // Only axis 0 of the generic setup is filled. Integrals are requested as the single name "idx",
  // or else left as Setup's default.
  static Setup Grid(const LineSetup& line) {
    Setup setup;
    setup.axes[0] = {.method = line.method, .sections = line.sections, .order = line.order,
                     .orderUsed = line.orderUsed, .length = line.length};
    if (line.integrals) setup.integrals = {"idx"};
    return setup;
  }
};

using fixture::kMethods;
