// The four ways the equation operations render one equation instance of a
// site. A distribution's walk calls `Equation<Tree>(site, group, terms)` for
// every instance, on whichever renderer its operation runs; `terms` reaches
// each term's variable or parameter through the whole chain when asked.
//
// The walk reads bounds and conditions through `Read`: the set-up reads with
// the host's `v`, the other three with `fv`.
#pragma once

#include <charconv>
#include <climits>
#include <cstdint>

#include "distributions/tree_ops.h"
#include "host/tevexp.h"

namespace qx {

// A host group number: the model's group base plus the table's group.
inline int HostGroup(int groupBase, int group) {
  return static_cast<int>(static_cast<unsigned>(groupBase) + static_cast<unsigned>(group));
}

// Registers every instance with its group and one non-zero per term.
class SetUpRenderer {
 public:
  SetUpRenderer(QX_ModelType& model, int groupBase, int& count)
      : m_model(model), m_groupBase(groupBase), m_count(count) {}

  template <class Property>
  static decltype(auto) Read(const Property& property) {
    return property.v();
  }
  bool Stopped() const { return false; }

  template <class Tree, class Terms>
  void Equation(int, int group, Terms& terms) {
    m_model.SetGroupLimits(HostGroup(m_groupBase, group));
    ++m_count;
    auto addNonZero = [&](auto leaf) { m_model.AddNonZero(&terms.Get(leaf)); };
    tree::Leaves<Tree>::Visit(addNonZero);
  }

 private:
  QX_ModelType& m_model;
  int m_groupBase;
  int& m_count;
};

// Names every instance "QX_Eqn" + site and hands its residual over in prefix
// order; every term appends one pattern entry.
class PatternRenderer {
 public:
  PatternRenderer(QX_ModelType& model, QX_ModelExtensions& expressions, int groupBase, int& count, int*& rows,
                  int*& cols)
      : m_model(model), m_expressions(expressions), m_groupBase(groupBase), m_count(count), m_rows(rows), m_cols(cols) {}

  template <class Property>
  static decltype(auto) Read(const Property& property) {
    return property.fv();
  }
  bool Stopped() const { return false; }

  template <class Tree, class Terms>
  void Equation(int site, int group, Terms& terms) {
    char name[24] = "QX_Eqn";
    *std::to_chars(name + 6, name + sizeof name - 1, site).ptr = '\0';
    m_model.AddEquation(name, m_count, HostGroup(m_groupBase, group));
    Sink<Terms> sink{*this, terms, m_count - 1};
    tree::Prefix<Tree>::Emit(sink);
  }

 private:
  template <class Terms>
  struct Sink {
    PatternRenderer& renderer;
    Terms& terms;
    int equation;
    void Operator(int code) { renderer.m_expressions.AddOp(code, equation); }
    void Literal(int value) { renderer.m_expressions.AddTerm(value, equation); }
    void Literal(double value) { renderer.m_expressions.AddTerm(value, equation); }
    template <class Leaf>
    void Term(Leaf leaf) {
      renderer.m_expressions.AddTerm(&terms.Get(leaf), renderer.m_rows, renderer.m_cols, equation);
    }
  };

  QX_ModelType& m_model;
  QX_ModelExtensions& m_expressions;
  int m_groupBase;
  int& m_count;
  int*& m_rows;
  int*& m_cols;
};

// Shared by the two writers: the slots [position, end) that the model owns in
// the host's array. A walk that would write outside them writes nothing more
// and is reported as out of bounds.
class BoundedWriter {
 public:
  BoundedWriter(double* values, int position, int end) : m_values(values), m_position(position), m_end(end) {}

  template <class Property>
  static decltype(auto) Read(const Property& property) {
    return property.fv();
  }

  int& Position() { return m_position; }
  bool OutOfBounds() const { return m_outOfBounds; }
  // A walk stops at the first write it refuses.
  bool Stopped() const { return m_outOfBounds; }

 protected:
  // The next `count` slots, or null once the walk has outrun the model's slots.
  double* Claim(int count) {
    if (m_outOfBounds || m_position < 0 || std::int64_t(m_position) + count > m_end) {
      m_outOfBounds = true;
      return nullptr;
    }
    double* slots = m_values + m_position;
    m_position += count;
    return slots;
  }

  // Term values in leaf order, each read through its chain.
  template <class Tree, class Terms>
  static void ReadTerms(Terms& terms, double* values) {
    int next = 0;
    auto read = [&](auto leaf) { values[next++] = terms.Get(leaf).fv(); };
    tree::Leaves<Tree>::Visit(read);
  }

 private:
  double* m_values;
  int m_position;
  int m_end;
  bool m_outOfBounds = false;
};

// Writes left side minus right side of every instance.
class ResidualRenderer : public BoundedWriter {
 public:
  using BoundedWriter::BoundedWriter;

  template <class Tree, class Terms>
  void Equation(int, int, Terms& terms) {
    double* slot = Claim(1);
    if (!slot) return;
    double values[tree::kTerms<Tree>];
    ReadTerms<Tree>(terms, values);
    *slot = tree::Eval<Tree, 0>::Of(values);
  }
};

// Writes the partial derivative of every instance's residual with respect to
// each of its terms, in pattern order.
class JacobianRenderer : public BoundedWriter {
 public:
  using BoundedWriter::BoundedWriter;

  template <class Tree, class Terms>
  void Equation(int, int, Terms& terms) {
    double* slots = Claim(tree::kTerms<Tree>);
    if (!slots) return;
    double values[tree::kTerms<Tree>];
    ReadTerms<Tree>(terms, values);
    tree::Adjoint<Tree, 0>::Spread(values, 1.0, slots);
  }
};

}  // namespace qx
