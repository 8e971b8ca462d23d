// The four ways the equation operations render one equation instance of a
// site. A distribution's walk calls `Equation<Tree>(site, group, terms)` for
// every instance, on whichever renderer its operation runs; `terms` reaches
// each term's variable or parameter through the whole chain when asked.
//
// The walk reads bounds and conditions through `Read`: the set-up reads with
// the host's `v`, the other three with `fv`. Every loop of the walk asks
// `Stopped()` before each pass and gives up once it is true, and calls
// `Stop(failure)` on a loop longer than any layout gives.
//
// The four renderers are visible: the walks over them are instantiated in the
// library, and code that inlines the equation frame of a model it made itself
// must find them there.
#pragma once

#include <charconv>
#include <climits>
#include <cstdint>

#include "qxbase/distributions/tree_ops.h"
#include "qxbase/framework/detached.h"
#include "qxbase/framework/failures.h"
#include "qxbase/host/tevexp.h"

namespace qx {

// A host group number: the model's group base plus the table's group.
inline int HostGroup(int groupBase, int group) {
  return static_cast<int>(static_cast<unsigned>(groupBase) + static_cast<unsigned>(group));
}

// Whether a walk goes on. It stops at its first failure: a write it may not
// make, a loop beyond the layout limits, or (checked where a renderer is
// about to hand the host what it read) an object that could not be made.
// Whatever the walk met, Failure() tells whether an object could not be made.
class WalkControl {
 public:
  bool Stopped() const { return m_failure != 0; }
  void Stop(int failure) {
    if (m_failure == 0) m_failure = failure;
  }
  // 0, or the walk's negative result. An object that could not be made comes
  // first: whatever else went wrong may stem from what the walk read instead.
  int Failure() const { return m_watch.Failed() ? kObjectsMissing : m_failure; }

 protected:
  // Stops the walk when an object could not be made since it began.
  bool ObjectsMissing() {
    if (m_watch.Failed()) Stop(kObjectsMissing);
    return Stopped();
  }

 private:
  MissingObjectWatch m_watch;
  int m_failure = 0;
};

// The terms of one instance in leaf order, each reached once through its chain.
template <class Tree, class Terms>
void FetchOperands(Terms& terms, QX_VarParam** operands) {
  int next = 0;
  auto fetch = [&](auto leaf) { operands[next++] = &terms.Get(leaf); };
  tree::Leaves<Tree>::Visit(fetch);
}

// Registers every instance with its group and one non-zero per term. The
// counts it registers must fit the host's 32-bit counters.
class QXLIB_API SetUpRenderer : public WalkControl {
 public:
  SetUpRenderer(QX_ModelType& model, int groupBase, int& count)
      : m_model(model), m_groupBase(groupBase), m_count(count) {}

  template <class Property>
  static decltype(auto) Read(const Property& property) {
    return property.v();
  }

  template <class Tree, class Terms>
  void Equation(int, int group, Terms& terms) {
    if (Stopped()) return;
    constexpr int kTerms = tree::kTerms<Tree>;
    if (m_count == INT32_MAX || m_nonZeros > INT32_MAX - kTerms) return Stop(kBeyondLayoutLimits);
    QX_VarParam* operands[kTerms];
    FetchOperands<Tree>(terms, operands);
    if (ObjectsMissing()) return;
    m_model.SetGroupLimits(HostGroup(m_groupBase, group));
    ++m_count;
    for (QX_VarParam* operand : operands) m_model.AddNonZero(operand);
    m_nonZeros += kTerms;
  }

  std::int64_t NonZeros() const { return m_nonZeros; }

 private:
  QX_ModelType& m_model;
  int m_groupBase;
  int& m_count;
  std::int64_t m_nonZeros = 0;
};

// The most instances and pattern entries a walk may hand over from where it
// stands: what the set-up registered for the group being walked.
struct Allowance {
  int equations = 0;
  int entries = 0;
};

// Names every instance "QX_Eqn" + site and hands its residual over in prefix
// order; every term appends one pattern entry. It hands over no more than the
// allowance, and stops when the host takes an entry without room for it.
class QXLIB_API PatternRenderer : public WalkControl {
 public:
  PatternRenderer(QX_ModelType& model, QX_ModelExtensions& expressions, int groupBase, int& count, int*& rows,
                  int*& cols)
      : m_model(model), m_expressions(expressions), m_groupBase(groupBase), m_count(count), m_rows(rows), m_cols(cols) {}

  template <class Property>
  static decltype(auto) Read(const Property& property) {
    return property.fv();
  }

  void Allow(Allowance allowance) { m_left = allowance; }
  // What the walk left of the allowance; {0, 0} when it handed over as registered.
  Allowance Left() const { return m_left; }

  template <class Tree, class Terms>
  void Equation(int site, int group, Terms& terms) {
    if (Stopped()) return;
    constexpr int kTerms = tree::kTerms<Tree>;
    if (m_left.equations < 1 || m_left.entries < kTerms) return Stop(kWalkMismatch);
    QX_VarParam* operands[kTerms];
    FetchOperands<Tree>(terms, operands);
    if (ObjectsMissing()) return;
    --m_left.equations;
    m_left.entries -= kTerms;

    char name[24] = "QX_Eqn";
    *std::to_chars(name + 6, name + sizeof name - 1, site).ptr = '\0';
    m_model.AddEquation(name, m_count, HostGroup(m_groupBase, group));
    Sink sink{*this, operands, m_count - 1};
    tree::Prefix<Tree>::Emit(sink);
  }

 private:
  struct Sink {
    PatternRenderer& renderer;
    QX_VarParam** operands;
    int equation;
    int next = 0;
    void Operator(int code) { renderer.m_expressions.AddOp(code, equation); }
    void Literal(int value) { renderer.m_expressions.AddTerm(value, equation); }
    void Literal(double value) { renderer.m_expressions.AddTerm(value, equation); }
    template <class Leaf>
    void Term(Leaf) {
      const int* before = renderer.m_rows;
      renderer.m_expressions.AddTerm(operands[next++], renderer.m_rows, renderer.m_cols, equation);
      if (renderer.m_rows == before) renderer.Stop(kWalkMismatch);  // the host had no room
    }
  };

  QX_ModelType& m_model;
  QX_ModelExtensions& m_expressions;
  int m_groupBase;
  int& m_count;
  int*& m_rows;
  int*& m_cols;
  Allowance m_left;
};

// Shared by the two writers: the slots [position, end) that the group being
// walked owns in the host's array. A write outside them is refused and stops
// the walk. They write what they read; the frame checks after each group
// whether an object could not be made, and fails the pass then.
class BoundedWriter : public WalkControl {
 public:
  BoundedWriter(double* values, int position) : m_values(values), m_position(position), m_end(position) {}

  template <class Property>
  static decltype(auto) Read(const Property& property) {
    return property.fv();
  }

  int& Position() { return m_position; }
  // The group about to be walked owns the next `slots` slots.
  void Allow(int slots) { m_end = std::int64_t(m_position) + slots; }
  // Whether the walk filled exactly the slots it was allowed.
  bool Filled() const { return m_position == m_end; }

 protected:
  // The next `count` slots, or null (and the walk stopped) when they are not
  // the group's.
  double* Claim(int count) {
    if (Stopped()) return nullptr;
    if (m_position < 0 || std::int64_t(m_position) + count > m_end) {
      Stop(kWalkMismatch);
      return nullptr;
    }
    double* slots = m_values + m_position;
    m_position += count;
    return slots;
  }

  // Term values in leaf order, each read through its chain.
  template <class Tree, class Terms>
  [[gnu::always_inline]] static void ReadTerms(Terms& terms, double* values) {
    int next = 0;
    auto read = [&](auto leaf) { values[next++] = terms.Get(leaf).fv(); };
    tree::Leaves<Tree>::Visit(read);
  }

 private:
  double* m_values;
  int m_position;
  std::int64_t m_end;
};

// Writes left side minus right side of every instance.
class QXLIB_API ResidualRenderer : public BoundedWriter {
 public:
  using BoundedWriter::BoundedWriter;

  template <class Tree, class Terms>
  [[gnu::always_inline]] void Equation(int, int, Terms& terms) {
    double* slot = Claim(1);
    if (!slot) return;
    double values[tree::kTerms<Tree>];
    ReadTerms<Tree>(terms, values);
    *slot = tree::Eval<Tree, 0>::Of(values);
  }
};

// Writes the partial derivative of every instance's residual with respect to
// each of its terms, in pattern order.
class QXLIB_API JacobianRenderer : public BoundedWriter {
 public:
  using BoundedWriter::BoundedWriter;

  template <class Tree, class Terms>
  [[gnu::always_inline]] void Equation(int, int, Terms& terms) {
    double* slots = Claim(tree::kTerms<Tree>);
    if (!slots) return;
    double values[tree::kTerms<Tree>];
    ReadTerms<Tree>(terms, values);
    tree::Adjoint<Tree, 0>::Spread(values, 1.0, slots);
  }
};

}  // namespace qx
