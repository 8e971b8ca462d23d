// Plays the host over the installed library: a domain and a 1-D distribution
// made by their exported factories, laid out, their equations registered.
#include <unistd.h>

#include <cstdio>
#include <string>

#include <qxbase/distributions/dist1d/distribution1d.h>
#include <qxbase/distributions/dist2d/distribution2d.h>
#include <qxbase/distributions/dist3d/distribution3d.h>
#include <qxbase/domains/length_domain.h>
#include <qxbase/host/tevexp.h>
#include <qxbase/runtime/host_driver.h>

// The runtime's storage and host state, and the distributions' equation
// tables with their walker and stencils, are the libraries' own: none of
// them is installed.
#if __has_include(<qxbase/runtime/allocation.h>) || __has_include(<qxbase/runtime/base_state.h>) ||  \
    __has_include(<qxbase/runtime/element_store.h>) || __has_include(<qxbase/runtime/sparse_slots.h>) || \
    __has_include(<qxbase/distributions/dist1d/table.h>) ||                                           \
    __has_include(<qxbase/distributions/dist2d/table.h>) ||                                           \
    __has_include(<qxbase/distributions/dist3d/table.h>) ||                                           \
    __has_include(<qxbase/distributions/walker.h>) || __has_include(<qxbase/distributions/methods.h>) ||  \
    __has_include(<qxbase/distributions/stencils.h>)
#error "a header internal to the libraries is installed"
#endif

namespace {

int failures = 0;

// A distribution's table walks are made in the library for its four renderers
// alone: only the equation frame calls them, and a user cannot, with a
// renderer of its own or any other.
struct OwnRenderer {};
template <class Model>
constexpr bool kWalkable = requires(Model& model, OwnRenderer& renderer) { model.WalkGroup(1, renderer); };
struct OpenWalk {
  template <class Renderer>
  void WalkGroup(int group, Renderer& renderer);
};
static_assert(kWalkable<OpenWalk>, "the check sees a walk that is open to callers");
static_assert(!kWalkable<QX_DISTRIBUTION1D> && !kWalkable<QX_DISTRIBUTION2D> && !kWalkable<QX_DISTRIBUTION3D>,
              "a distribution's table walk is open to callers");

// A container of a user's own on the host's one-index base, which takes its
// index values through the base.
class Numbered : public QX_BASE_I {
 public:
  Numbered() { m_values.ResetType(QX_SET_INTEGER); }
  QX_Type* NewElement() override { return nullptr; }
  int Take(int value) { return TakeIndexValue(m_values, value); }

 private:
  QX_SetValue m_values;
};

// A container of two indices of a user's own on the matrix base: the base's
// one-index helpers refuse it, and read and size nothing for it.
class Paired : public QX_Matrix {
 public:
  Paired() : QX_Matrix(2, m_values) {
    for (QX_SetValue& values : m_values) values.ResetType(QX_SET_INTEGER);
  }
  QX_Type* NewElement() override { return nullptr; }
  int NewElements() override { return FillEmptySlots(m_values[0]); }
  void CreateMissingArrayElement(const char*) override {}
  int Take(int value) { return TakeIndexValue(m_values[0], value); }
  int Values() const { return m_values[0].SetSize(); }

 private:
  QX_SetValue m_values[2];
};

void Expect(bool holds, const char* what) {
  if (holds) return;
  std::printf("failed: %s\n", what);
  ++failures;
}

}  // namespace

int main() {
  QX_LENGTHDOMAIN* domain = LENGTHDOMAINFactory();
  QX_DISTRIBUTION1D* u = DISTRIBUTION1DFactory();
  if (!domain || !u) {
    std::printf("failed: a factory gave no instance\n");
    return 1;
  }
  Expect(domain->QX_DefaultDESCRIPTION() == QX_LENGTHDOMAIN::QX_ContainerId(), "the domain's identity is the library's");

  tevexp::Fix(domain->DISCRETIZATIONMETHOD, "CFD4");
  tevexp::Fix(domain->NUMSECTIONS, 2);
  tevexp::Fix(domain->HIGHESTORDERDERIVATIVE, 2);
  tevexp::Fix(*domain->SPACINGPREFERENCE, 0.125);
  tevexp::Prepare(*domain);
  Expect(domain->ENDNODE.v() == 8, "two sections of four intervals end at node 8");

  tevexp::Bind(u->XDOMAIN, domain);
  tevexp::Prepare(*u);
  tevexp::Problem problem({u});
  Expect(problem.SetUpEquations() > 0, "the distribution registers equations");
  Expect(problem.JacPattern() >= 0, "the distribution gives its pattern");

  Numbered numbered;
  Expect(numbered.Take(7) == 0 && numbered.Take(7) == 0 && numbered.ElementVector().Elements() == 1,
         "a container of its own takes an index value once, with its slot");
  Paired paired;
  Expect(paired.Take(7) == -1 && paired.NewElements() == 0 && paired.Values() == 0 &&
             paired.ElementVector().Elements() == 0,
         "a container of two indices is refused the one-index helpers, and left as it was");

  // The runtime loads procedure modules from its own folder.
  const std::string module = QX_ProcedureType::ModuleDirectory() + "/libTarnwick.so";
  Expect(access(module.c_str(), R_OK) == 0, "the procedure module lies beside the runtime");

  u->Release();
  domain->Release();
  std::printf("%s\n", failures ? "consumer FAILED" : "consumer passed");
  return failures ? 1 : 0;
}
