// A distribution and the domains it stands on, as the tests that play a
// hostile host (random values, allocation failing) drive it. A distribution
// joins those tests with a Subject of its own and one line in SubjectKinds().
#pragma once

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "qxbase/distributions/dist1d/distribution1d.h"
#include "qxbase/distributions/dist2d/distribution2d.h"
#include "qxbase/distributions/dist3d/distribution3d.h"
#include "qxbase/runtime/host_driver.h"

namespace hostile {

// What a subject is made with: every domain gets the method, the number of
// sections and the highest derivative; the distribution gets the integrals.
struct Shape {
  std::string method = "BFD1";
  int sections = 2;
  int order = 2;
  bool integrals = true;
};

class Subject {
 public:
  virtual ~Subject() = default;
  virtual QX_ModelType& Distribution() = 0;
  virtual std::vector<QX_DOMAIN*> Domains() = 0;
  // Binds the distribution to its domains, or unbinds it from them.
  virtual void BindDomains(bool bound) = 0;
  // Assigns the distribution the other's, of the same kind.
  virtual void AssignDistribution(Subject& other) = 0;

  // Prepares every domain, then the distribution: the first negative result,
  // or 0.
  int Prepare() {
    for (QX_DOMAIN* domain : Domains()) {
      if (const int result = tevexp::Prepare(*domain); result < 0) return result;
    }
    return tevexp::Prepare(Distribution());
  }

  // The properties a host can set: those of the distribution, of its domains
  // and of the first `sections` sections of each domain (a virtual property
  // stands for its instance). Sections are made when missing.
  std::vector<QX_VarParamProp*> Settable(int sections) {
    std::vector<QX_VarParamProp*> settable;
    AddSettable(Distribution(), settable);
    for (QX_DOMAIN* domain : Domains()) {
      AddSettable(*domain, settable);
      for (int s = 1; s <= sections; ++s) AddSettable((*domain->SECTION)(s), settable);
    }
    return settable;
  }

 protected:
  static void ShapeDomain(QX_DOMAIN& domain, const Shape& shape) {
    tevexp::Fix(domain.DISCRETIZATIONMETHOD, shape.method.c_str());
    tevexp::Fix(domain.NUMSECTIONS, shape.sections);
    if (shape.order == 2) tevexp::Fix(domain.HIGHESTORDERDERIVATIVE, 2);
  }

 private:
  static void AddSettable(const QX_Container& model, std::vector<QX_VarParamProp*>& settable) {
    for (const tevexp::DeclaredProperty& property : tevexp::DeclaredProperties(model)) {
      QX_Containable* object = property.object;
      if (auto* reference = dynamic_cast<QX_VirtualBase*>(object)) object = reference->VirtualLink();
      auto* type = dynamic_cast<QX_Type*>(object);
      if (!type || !IsValueKind(type->KindName())) continue;
      settable.push_back(type);
    }
  }
  static bool IsValueKind(const std::string& kind) {
    return kind == "integer parameter" || kind == "real parameter" || kind == "string parameter" ||
           kind == "logical parameter" || kind == "integer set" || kind == "string set";
  }
};

// The 1-D distribution on one domain.
class Line : public Subject {
 public:
  static std::unique_ptr<Subject> Make(const Shape& shape) {
    QX_DOMAIN* domain = DOMAINFactory();
    QX_DISTRIBUTION1D* dist = DISTRIBUTION1DFactory();
    if (!domain || !dist) {
      if (domain) domain->Release();
      if (dist) dist->Release();
      return nullptr;
    }
    return std::unique_ptr<Subject>(new Line(domain, dist, shape));
  }
  ~Line() override {
    m_dist->Release();
    m_domain->Release();
  }

  QX_ModelType& Distribution() override { return *m_dist; }
  std::vector<QX_DOMAIN*> Domains() override { return {m_domain}; }
  void BindDomains(bool bound) override { tevexp::Bind(m_dist->XDOMAIN, bound ? m_domain : nullptr); }
  void AssignDistribution(Subject& other) override { *m_dist = *static_cast<Line&>(other).m_dist; }

 private:
  Line(QX_DOMAIN* domain, QX_DISTRIBUTION1D* dist, const Shape& shape) : m_domain(domain), m_dist(dist) {
    ShapeDomain(*domain, shape);
    BindDomains(true);
    if (shape.integrals) tevexp::Fix(dist->INTEGRALS, "idx");
  }

  QX_DOMAIN* m_domain;
  QX_DISTRIBUTION1D* m_dist;
};

// A 2-D or 3-D distribution on domains of the fewest intervals their method
// allows per section, so that sweeps over every allocation stay quick.
template <class Dist, Dist* (*Factory)(), int Axes>
class Grid : public Subject {
 public:
  static std::unique_ptr<Subject> Make(const Shape& shape) {
    Dist* dist = Factory();
    std::vector<QX_DOMAIN*> domains;
    for (int axis = 0; axis < Axes; ++axis) domains.push_back(DOMAINFactory());
    bool made = dist != nullptr;
    for (QX_DOMAIN* domain : domains) made = made && domain != nullptr;
    if (!made) {
      if (dist) dist->Release();
      for (QX_DOMAIN* domain : domains) {
        if (domain) domain->Release();
      }
      return nullptr;
    }
    std::unique_ptr<Grid> grid(new Grid(dist, domains, shape));
    // A spacing that could not be given (its instance could not be made) is a
    // creation that failed.
    if (!grid->m_spaced) return nullptr;
    return grid;
  }
  ~Grid() override {
    m_dist->Release();
    for (QX_DOMAIN* domain : m_domains) domain->Release();
  }

  QX_ModelType& Distribution() override { return *m_dist; }
  std::vector<QX_DOMAIN*> Domains() override { return m_domains; }
  void BindDomains(bool bound) override {
    QX_External<QX_DOMAIN>* references[] = {&m_dist->XDOMAIN, &m_dist->YDOMAIN, ZDomain()};
    for (int axis = 0; axis < Axes; ++axis) tevexp::Bind(*references[axis], bound ? m_domains[axis] : nullptr);
  }
  void AssignDistribution(Subject& other) override { *m_dist = *static_cast<Grid&>(other).m_dist; }

 private:
  Grid(Dist* dist, std::vector<QX_DOMAIN*> domains, const Shape& shape) : m_dist(dist), m_domains(std::move(domains)) {
    // Two sections at most: three axes of three sections make thousands of
    // objects, which the sweeps over every allocation cannot afford.
    Shape small = shape;
    small.sections = std::min(shape.sections, 2);
    for (QX_DOMAIN* domain : m_domains) {
      ShapeDomain(*domain, small);
      m_spaced = tevexp::Fix(*domain->SPACINGPREFERENCE, 100.0) && m_spaced;
    }
    BindDomains(true);
    if (shape.integrals) {
      const char* codes = Axes == 2 ? "idx\"idy\"idxdy\"" : "idx\"idy\"idz\"idxdy\"idxdz\"idydz\"idxdydz\"";
      tevexp::Fix(dist->INTEGRALS, QX_StrSetValue(codes));
    }
  }
  QX_External<QX_DOMAIN>* ZDomain() {
    if constexpr (Axes == 3) return &m_dist->ZDOMAIN;
    return nullptr;
  }

  Dist* m_dist;
  std::vector<QX_DOMAIN*> m_domains;
  bool m_spaced = true;
};

// Makes a subject from the factories; null, with nothing left behind, when a
// factory has no storage.
struct SubjectKind {
  const char* name;
  std::unique_ptr<Subject> (*make)(const Shape&);
};

inline void PrintTo(const SubjectKind& kind, std::ostream* out) { *out << kind.name; }

inline const SubjectKind kSubjectKinds[] = {
    {"Distribution1D", &Line::Make},
    {"Distribution2D", &Grid<QX_DISTRIBUTION2D, &DISTRIBUTION2DFactory, 2>::Make},
    {"Distribution3D", &Grid<QX_DISTRIBUTION3D, &DISTRIBUTION3DFactory, 3>::Make},
};

inline const char* const kMethods[] = {"BFD1", "BFD2", "FFD1", "FFD2", "CFD2",
                                       "CFD4", "UBFD4", "OCFE2", "OCFE3", "OCFE4"};

}  // namespace hostile
