// A 1-D distribution on a domain, prepared as a host would prepare them.
#pragma once

#include <memory>
#include <random>
#include <string>

#include "distributions/dist1d/distribution1d.h"
#include "runtime/host_driver.h"

struct LineSetup {
  std::string method = "BFD1";
  int sections = 1;
  int order = 1;          // the domain's HIGHESTORDERDERIVATIVE, fixed when 2
  int orderUsed = -1;     // HIGHESTORDERXDERIVATIVEUSED fixed from outside, when not -1
  bool integrals = false;
  double length = 1.0;
};

class Line {
 public:
  explicit Line(const LineSetup& setup) : domain(DOMAINFactory()), dist(DISTRIBUTION1DFactory()) {
    tevexp::Fix(domain->DISCRETIZATIONMETHOD, setup.method.c_str());
    tevexp::Fix(domain->NUMSECTIONS, setup.sections);
    if (setup.length != 1.0) tevexp::Fix(*domain->LENGTH, setup.length);
    if (setup.order == 2) tevexp::Fix(domain->HIGHESTORDERDERIVATIVE, 2);
    tevexp::Prepare(*domain);
    tevexp::Bind(dist->XDOMAIN, domain);
    if (setup.orderUsed >= 0) tevexp::Fix(dist->HIGHESTORDERXDERIVATIVEUSED, setup.orderUsed);
    if (setup.integrals) tevexp::Fix(dist->INTEGRALS, "idx");
    tevexp::Prepare(*dist);
    problem.Add(dist);
  }
  ~Line() {
    dist->Release();
    domain->Release();
  }
  Line(const Line&) = delete;
  Line& operator=(const Line&) = delete;

  int EndNode() const { return domain->ENDNODE.v(); }
  double X(int node) { return (*domain->VALUE)(node).v(); }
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

  QX_DOMAIN* domain;
  QX_DISTRIBUTION1D* dist;
  tevexp::Problem problem;
};

inline const char* const kMethods[] = {"BFD1", "BFD2", "FFD1", "FFD2", "CFD2",
                                       "CFD4", "UBFD4", "OCFE2", "OCFE3", "OCFE4"};
