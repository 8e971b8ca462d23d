// What every benchmark of a distribution's equation operations shares: the
// objects it holds, the heap it measures, the values it fills in, the fixture
// of one grid (the host's problem beside the flat loop over the same values),
// and the six benchmarks run on each grid with their counters.
//
// Counters: per_eqn and per_entry are the time per equation instance and per
// pattern entry; bytes_per_node is the memory (heap and mapped element
// storage) the domains and the distribution hold once every element exists;
// x_flat is the time of a Residuals or Jacobian pass over that of the flat
// loop on the same grid.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/flat_grid.h"
#include "bench/flat_row.h"
#include "qxbase/domains/domain.h"
#include "qxbase/runtime/host_driver.h"

namespace bench {

struct Release {
  void operator()(QX_PtrVectorObject* object) const { object->Release(); }
};
template <class T>
using Held = std::unique_ptr<T, Release>;

std::size_t HeapInUse();

// A domain of one section under `method`, laid out for second derivatives with
// `intervals` node intervals asked for.
Held<QX_DOMAIN> LaidOutDomain(const char* method, int intervals);

// The members of a set of node indices, ascending.
std::vector<int> Members(const QX_SetValue& set);

// The grid axis a laid-out domain of one section gives a flat loop.
flat::GridAxis GridAxisOf(QX_DOMAIN& domain);

// The same sequence of values in every run, each put into a variable and its
// flat copy.
class RandomValues {
 public:
  void Into(QX_REALVARIABLE& variable, double& copy);

 private:
  std::mt19937 m_random{5};
  std::uniform_real_distribution<double> m_uniform{-1.0, 1.0};
};

// A distribution set up on one grid and patterned, with a value in every
// variable, beside the flat loop over the same values.
class Fixture {
 public:
  virtual ~Fixture() = default;
  // One pass of the flat loop into `out`, or only counted when `out` is null;
  // returns the number of values.
  virtual std::size_t FlatPass(double* out, flat::Output output) const = 0;

  tevexp::Problem problem;
  int nodes = 0;
  int equations = 0;
  int entries = 0;
  double bytesPerNode = 0.0;
  std::vector<double> flatValues;
  // Seconds per flat pass, for the x_flat counters.
  double flatResidualSeconds = 0.0;
  double flatJacobianSeconds = 0.0;

 protected:
  // Registers the equations and the pattern of `model`, whose objects (and
  // those it refers to) were all made after `heapBefore` was read.
  void Register(QX_ModelType* model, int nodeCount, std::size_t heapBefore);
  // Once the values are in: the flat loop must compute exactly what the
  // library does; aborts with `grid` in the message if it does not.
  void VerifyFlatMatchesLibrary(const std::string& grid);
};

using MakeFixture = std::function<std::unique_ptr<Fixture>()>;

// Registers "<family>/<operation>/<grid>" for SetUpEquations, JacPattern,
// FlatResiduals, Residuals, FlatJacobian and Jacobian, in that order. The
// fixture is made when the first of them runs and released before the next
// grid's is made, so one grid is alive at a time.
void RegisterGrid(const std::string& family, const std::string& grid, MakeFixture make);

}  // namespace bench
