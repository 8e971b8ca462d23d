// A distribution over one, two or three domains, prepared as a host would
// prepare them: each domain laid out by its own assignments and bound, then
// the distribution's dimensions and assignments run, and the distribution
// added to a problem of its own.
#pragma once

#include <array>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "qxbase/domains/domain.h"
#include "qxbase/runtime/host_driver.h"

namespace fixture {

inline const char* const kMethods[] = {"BFD1", "BFD2", "FFD1", "FFD2", "CFD2",
                                       "CFD4", "UBFD4", "OCFE2", "OCFE3", "OCFE4"};

// One axis of the grid: how its domain is laid out, and what the
// distribution is told about that axis from outside.
struct AxisSetup {
  std::string method = "BFD1";
  int sections = 1;
  int intervals = 0;            // per section, through the spacing preference; 0 keeps the domain's 8
  std::vector<int> nodeCounts{};  // NODECOUNT of each section, fixed from outside, when given
  int order = 1;                // the domain's HIGHESTORDERDERIVATIVE, fixed when not 1
  int orderUsed = -1;           // the distribution's used order along the axis, fixed when not -1
  int declaredOrder = -1;       // the distribution's declared order along the axis, fixed when not -1
  double length = 1.0;
};

inline void LayOut(QX_DOMAIN& domain, const AxisSetup& axis) {
  tevexp::Fix(domain.DISCRETIZATIONMETHOD, axis.method.c_str());
  tevexp::Fix(domain.NUMSECTIONS, axis.sections);
  if (axis.length != 1.0) tevexp::Fix(*domain.LENGTH, axis.length);
  if (axis.intervals > 0) tevexp::Fix(*domain.SPACINGPREFERENCE, axis.length / (axis.sections * axis.intervals));
  if (axis.order != 1) tevexp::Fix(domain.HIGHESTORDERDERIVATIVE, axis.order);
  tevexp::Prepare(domain);
  if (axis.nodeCounts.empty()) return;
  // The sections exist once laid out; a second layout takes the fixed counts.
  tevexp::Fix(domain.MINNODECOUNT, 1);
  for (std::size_t s = 0; s < axis.nodeCounts.size(); ++s)
    tevexp::Fix((*domain.SECTION)(static_cast<int>(s) + 1).NODECOUNT, axis.nodeCounts[s]);
  tevexp::Prepare(domain);
}

// What a distribution type names, specialised next to each distribution's
// tests: Make() (its factory); arrays of member pointers kDomain, kOrder
// (HIGHESTORDER?DERIVATIVE) and kOrderUsed, one per axis; kIntegrals and
// kAllIntegrals, the codes that want every integral; and Arrays(model), the
// arrays the operands of its equations belong to, by name.
template <class Model>
struct Members;

template <class Model>
class Distributed {
 public:
  using Names = Members<Model>;
  static constexpr std::size_t kAxes = std::size(Names::kDomain);

  struct Setup {
    std::array<AxisSetup, kAxes> axes{};
    std::vector<std::string> integrals{};  // codes fixed in INTEGRALS; none keeps the model's default
  };

  explicit Distributed(const Setup& setup) : dist(Names::Make()) {
    for (std::size_t a = 0; a < kAxes; ++a) {
      const AxisSetup& axis = setup.axes[a];
      domains[a] = DOMAINFactory();
      LayOut(*domains[a], axis);
      tevexp::Bind(dist->*Names::kDomain[a], domains[a]);
      if (axis.declaredOrder >= 0) tevexp::Fix(dist->*Names::kOrder[a], axis.declaredOrder);
      if (axis.orderUsed >= 0) tevexp::Fix(dist->*Names::kOrderUsed[a], axis.orderUsed);
    }
    if (!setup.integrals.empty()) {
      QX_StrSetValue codes;
      for (const std::string& code : setup.integrals) codes += code.c_str();
      tevexp::Fix(dist->*Names::kIntegrals, codes);
    }
    tevexp::Prepare(*dist);
    problem.Add(dist);
  }
  ~Distributed() {
    dist->Release();
    for (QX_DOMAIN* domain : domains) domain->Release();
  }
  Distributed(const Distributed&) = delete;
  Distributed& operator=(const Distributed&) = delete;

  QX_DOMAIN& Domain(std::size_t axis) const { return *domains[axis]; }
  int EndNode(std::size_t axis) const { return domains[axis]->ENDNODE.v(); }
  // The location of a node along an axis.
  double At(std::size_t axis, int node) const { return (*domains[axis]->VALUE)(node).v(); }
  QX_SECTIONDATAMODEL& Section(std::size_t axis, int s) const { return (*domains[axis]->SECTION)(s); }
  int GroupBase() const { return dist->GroupBase(); }

  // Gives every variable in the pattern a value in [-1, 1].
  void RandomiseVariables(unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    for (int column : problem.PatternColumns()) {
      if (auto* variable = dynamic_cast<QX_REALVARIABLE*>(tevexp::VariableById(column)))
        variable->SetCurrentValue(uniform(random));
    }
  }

  Model* dist;
  std::array<QX_DOMAIN*, kAxes> domains{};
  tevexp::Problem problem;
};

}  // namespace fixture
