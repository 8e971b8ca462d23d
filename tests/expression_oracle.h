// An independent reading of the expression lists a model handed to the host:
// parses the prefix tokens of one equation, evaluates them with the current
// values of the terms, and differentiates them by a reverse sweep.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <vector>

#include "qxbase/host/tevexp.h"
#include "qxbase/runtime/host_driver.h"

namespace oracle {

// One parsed token; children index into the expression's node list, and value holds what the last
// evaluation gave, which the derivative sweep reuses.
struct Node {
  QX_ExprToken token;
  std::vector<std::size_t> children;
  double value = 0.0;
};

class Expression {
 public:
  // Parses and evaluates once, so Value and Derivatives reflect the term values at construction;
  // too few tokens throw from Parse, leftover tokens throw here.
  explicit Expression(const std::vector<QX_ExprToken>& tokens) {
    std::size_t at = 0;
    root_ = Parse(tokens, at);
    if (at != tokens.size()) throw std::runtime_error("trailing tokens");
    Evaluate(root_);
  }

  double Value() const { return nodes_[root_].value; }

  // Derivatives with respect to the terms, in the order the terms stand.
  std::vector<double> Derivatives() {
    std::vector<double> out;
    Sweep(root_, 1.0, out);
    return out;
  }

  std::vector<int> TermIds() const {
    std::vector<int> ids;
    for (const Node& node : nodes_)
      if (node.token.kind == QX_ExprToken::Term) ids.push_back(node.token.value);
    return ids;
  }

 private:
  // Builds nodes in prefix order: each node is stored before its operands, so nodes_ follows the
  // token order. Children are added through nodes_[index] because the recursive push_back can move
  // the vector.
  std::size_t Parse(const std::vector<QX_ExprToken>& tokens, std::size_t& at) {
    if (at >= tokens.size()) throw std::runtime_error("truncated expression");
    const QX_ExprToken token = tokens[at++];
    std::size_t index = nodes_.size();
    nodes_.push_back(Node{token, {}, 0.0});
    if (token.kind == QX_ExprToken::Operator) {
      // Operators 1 and 40 take one operand, every other operator two.
      const int operands = (token.value == 40 || token.value == 1) ? 1 : 2;
      for (int i = 0; i < operands; ++i) {
        std::size_t child = Parse(tokens, at);
        nodes_[index].children.push_back(child);
      }
    }
    return index;
  }

  double Evaluate(std::size_t i) {
    Node& node = nodes_[i];
    switch (node.token.kind) {
      case QX_ExprToken::IntegerLiteral: return node.value = node.token.value;
      case QX_ExprToken::RealLiteral: return node.value = node.token.real;
      // A term reads the current value of the host variable with that id.
      case QX_ExprToken::Term: return node.value = tevexp::VariableById(node.token.value)->Real();
      default: break;
    }
    const double a = Evaluate(node.children[0]);
    const double b = node.children.size() > 1 ? Evaluate(node.children[1]) : 0.0;
    Node& n = nodes_[i];
    switch (n.token.value) {
      case 1: return n.value = a;
      case 19: return n.value = a + b;
      case 20: return n.value = a - b;
      case 21: return n.value = a * b;
      case 22: return n.value = a / b;
      case 40: return n.value = a * a;
      default: throw std::runtime_error("unknown operator");
    }
  }

  // Reverse sweep: a is the derivative of the whole expression with respect to this node, passed
  // to the operands by the chain rule. Terms are reached left to right in prefix order, the order
  // TermIds lists them, so a term occurring twice gets two entries. E.g. for a product of term x=2
  // and literal 3.0, x gets 3.0 * 1.0 = 3.
  void Sweep(std::size_t i, double a, std::vector<double>& out) {
    const Node& node = nodes_[i];
    if (node.token.kind == QX_ExprToken::Term) {
      out.push_back(a);
      return;
    }
    if (node.token.kind != QX_ExprToken::Operator) return;
    const std::size_t l = node.children[0];
    const std::size_t r = node.children.size() > 1 ? node.children[1] : l;
    switch (node.token.value) {
      case 1: Sweep(l, a, out); break;
      case 19: Sweep(l, a, out); Sweep(r, a, out); break;
      case 20: Sweep(l, a, out); Sweep(r, -1.0 * a, out); break;
      case 21: Sweep(l, nodes_[r].value * a, out); Sweep(r, nodes_[l].value * a, out); break;
      case 22: {
        const double n = nodes_[l].value, d = nodes_[r].value;
        Sweep(l, (1.0 / d) * a, out);
        Sweep(r, (-(n / (d * d))) * a, out);
        break;
      }
      case 40: Sweep(l, (nodes_[l].value * 2.0) * a, out); break;
    }
  }

  std::vector<Node> nodes_;
  std::size_t root_ = 0;
};

}  // namespace oracle
