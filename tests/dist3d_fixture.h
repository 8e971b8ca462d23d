// A 3-D distribution over three laid-out domains, prepared as a host would
// prepare them, and what the tests read back of the operands of its equations.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "distributions/dist3d/distribution3d.h"
#include "tests/dist1d_fixture.h"
#include "tests/domain_test_support.h"

// One domain of the box. The domain's own order is fixed only when 2; the
// distribution's order and used order are fixed from outside when not -1;
// the node intervals per section are asked for through the spacing when not
// 0 (the layout still rounds them up to whole elements and its minimum).
struct AxisSetup {
  const char* method = "BFD1";
  int sections = 1;
  int domainOrder = 1;
  int order = -1;
  int orderUsed = -1;
  int intervals = 0;
};

struct BoxSetup {
  AxisSetup x, y, z;
  const char* integrals = nullptr;  // members, each followed by a double quote
};

inline constexpr const char* kAllIntegrals = "idx\"idy\"idz\"idxdy\"idxdz\"idydz\"idxdydz\"";

// An operand of an equation: an element of one of the distribution's arrays
// ("V" for VALUE) with its three indices, or the element length of a section
// of one axis ("h").
struct Operand {
  std::string array;
  std::array<int, 3> index{};
  int axis = -1;
  int section = 0;
};

// Three laid-out domains and a distribution over them, after SetDims and one
// run of the assignments (their second pass alone gives the final sizes), in a
// problem of their own.
class Box {
 public:
  explicit Box(const BoxSetup& setup) : dist(DISTRIBUTION3DFactory()) {
    const AxisSetup* axes[] = {&setup.x, &setup.y, &setup.z};
    for (int a = 0; a < 3; ++a) {
      domains[a] = domain_test::NewDomain();
      QX_DOMAIN& domain = *domains[a];
      tevexp::Fix(domain.DISCRETIZATIONMETHOD, axes[a]->method);
      tevexp::Fix(domain.NUMSECTIONS, axes[a]->sections);
      if (axes[a]->intervals > 0)
        tevexp::Fix(*domain.SPACINGPREFERENCE, 1.0 / (axes[a]->sections * axes[a]->intervals));
      if (axes[a]->domainOrder == 2) tevexp::Fix(domain.HIGHESTORDERDERIVATIVE, 2);
      tevexp::Prepare(domain);
      EXPECT_TRUE(tevexp::Bind(Reference(a), &domain));
      if (axes[a]->order >= 0) tevexp::Fix(Order(a), axes[a]->order);
      if (axes[a]->orderUsed >= 0) tevexp::Fix(OrderUsed(a), axes[a]->orderUsed);
    }
    if (setup.integrals) tevexp::Fix(dist->INTEGRALS, QX_StrSetValue(setup.integrals));
    tevexp::Prepare(*dist, 1);
    problem.Add(dist.get());
  }

  QX_External<QX_DOMAIN>& Reference(int axis) {
    return *std::array{&dist->XDOMAIN, &dist->YDOMAIN, &dist->ZDOMAIN}[axis];
  }
  QX_INTEGERPARAMETER& Order(int axis) {
    return *std::array{&dist->HIGHESTORDERXDERIVATIVE, &dist->HIGHESTORDERYDERIVATIVE,
                       &dist->HIGHESTORDERZDERIVATIVE}[axis];
  }
  QX_INTEGERPARAMETER& OrderUsed(int axis) {
    return *std::array{&dist->HIGHESTORDERXDERIVATIVEUSED, &dist->HIGHESTORDERYDERIVATIVEUSED,
                       &dist->HIGHESTORDERZDERIVATIVEUSED}[axis];
  }

  int EndNode(int axis) const { return domains[axis]->ENDNODE.v(); }
  double Coordinate(int axis, int node) { return (*domains[axis]->VALUE)(node).v(); }
  std::vector<int> Interior(int axis) const { return domain_test::Members(domains[axis]->INTERIOR.v()); }
  int GroupBase() const { return dist->GroupBase(); }

  // What a pattern column names; an empty array name for anything else.
  Operand Describe(int id) {
    Operand operand;
    QX_VarParam* variable = tevexp::VariableById(id);
    if (!variable) return operand;
    for (const auto& [name, array] : Arrays()) {
      if (variable->Owner() != array) continue;
      operand.array = name;
      std::sscanf(variable->Name(), "(%d,%d,%d)", &operand.index[0], &operand.index[1], &operand.index[2]);
      return operand;
    }
    for (int a = 0; a < 3; ++a) {
      QX_DOMAIN& domain = *domains[a];
      for (int s = 1; s <= domain.NUMSECTIONS.v(); ++s) {
        if (variable == &(*domain.SECTION)(s).ELEMENTLENGTH) return {"h", {}, a, s};
      }
    }
    return operand;
  }

  // Gives every variable in the pattern a value in [-1, 1].
  void RandomiseVariables(unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    for (int column : problem.PatternColumns()) {
      if (auto* variable = dynamic_cast<QX_REALVARIABLE*>(tevexp::VariableById(column)))
        variable->SetCurrentValue(uniform(random));
    }
  }

  domain_test::Owned<QX_DOMAIN> domains[3];  // released after the distribution
  domain_test::Owned<QX_DISTRIBUTION3D> dist;
  tevexp::Problem problem;

 private:
  // The arrays by the names the equations use, found once.
  const std::vector<std::pair<const char*, const QX_Containable*>>& Arrays() {
    if (m_arrays.empty()) {
      QX_DISTRIBUTION3D& d = *dist;
      m_arrays = {{"V", &*d.VALUE},     {"DDX", &d.DDX},     {"DDY", &d.DDY},     {"DDZ", &d.DDZ},
                  {"D2DX2", &d.D2DX2},  {"D2DY2", &d.D2DY2}, {"D2DZ2", &d.D2DZ2}, {"IDX", &d.IDX},
                  {"IDY", &d.IDY},      {"IDZ", &d.IDZ},     {"IDXDY", &d.IDXDY}, {"IDXDZ", &d.IDXDZ},
                  {"IDYDZ", &d.IDYDZ},  {"IDXDYDZ", &d.IDXDYDZ}};
    }
    return m_arrays;
  }
  std::vector<std::pair<const char*, const QX_Containable*>> m_arrays;
};

// Intervals per section that give every site of the method an instance: the
// smallest section of the method's layout, or more where a range of nodes
// would be empty on it.
inline int IntervalsReachingEverySite(const std::string& method) {
  if (method == "FFD2" || method == "CFD4" || method == "UBFD4" || method == "OCFE4") return 4;
  if (method == "OCFE3") return 3;
  return 2;
}

// The first term of an expression list: the element an equation defines.
inline int FirstTermId(const std::vector<QX_ExprToken>& tokens) {
  for (const QX_ExprToken& token : tokens)
    if (token.kind == QX_ExprToken::Term) return token.value;
  return -1;
}

// The method along one axis on two sections, with second derivatives,
// junctions and every integral; the other two axes small and of different
// sizes: every site of the method's group on that axis and of the zero faces
// is met, and a cross index taken from the wrong axis shows.
inline BoxSetup MethodAlong(int tested, const char* method) {
  BoxSetup setup;
  setup.integrals = kAllIntegrals;
  AxisSetup* axes[] = {&setup.x, &setup.y, &setup.z};
  int intervals = 2;
  for (int axis = 0; axis < 3; ++axis) {
    *axes[axis] = axis == tested ? AxisSetup{.method = method, .sections = 2, .domainOrder = 2,
                                             .intervals = IntervalsReachingEverySite(method)}
                                 : AxisSetup{.intervals = intervals++};
  }
  return setup;
}
