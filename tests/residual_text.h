// Reads a residual written in infix, as the equation tables write them, into
// a canonical prefix form that an expression list handed to the host can be
// reduced to as well:
//   operators   add sub mul div sq single (a residual of one term)
//   literals    i<integer>, r<the double, 17 significant digits>
//   terms       h, or ARRAY@offset: the element's index along the site's
//               axis less that of the residual's first term.
// Array elements carry three indices: the cross indices i, j, k in their own
// places and, in the axis place, n or q plus or minus a step, or a fixed node.
#pragma once

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace residual_text {

inline std::string Real(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "r%.17g", value);
  return text;
}
inline std::string Integer(long value) { return "i" + std::to_string(value); }
inline std::string Term(const std::string& array, int offset) { return array + "@" + std::to_string(offset); }

struct Canonical {
  std::string prefix;
  int axis = -1;               // the place of the axis index
  std::optional<int> anchor;   // the first term's axis index, when it is a fixed node
  std::string error;           // what could not be read
};

class Reader {
 public:
  explicit Reader(std::string_view text) : m_text(text) {}

  Canonical Read() {
    std::vector<std::string> tokens;
    const bool single = Expression(tokens) && tokens.size() == 1;
    if (m_at != m_text.size()) Fail("trailing text");
    if (single) tokens.insert(tokens.begin(), "single");
    for (const std::string& token : tokens) m_result.prefix += (m_result.prefix.empty() ? "" : " ") + token;
    return m_result;
  }

 private:
  static constexpr std::string_view kTimes = "\u00b7", kMinus = "\u2212", kSquared = "\u00b2";

  bool Take(std::string_view symbol) {
    if (m_text.substr(m_at, symbol.size()) != symbol) return false;
    m_at += symbol.size();
    return true;
  }
  void Skip() {
    while (m_at < m_text.size() && m_text[m_at] == ' ') ++m_at;
  }
  bool Fail(const char* what) {
    if (m_result.error.empty()) m_result.error = std::string(what) + " at " + std::to_string(m_at);
    return false;
  }

  // Binary operators of one level, left to right; each result is written in
  // prefix order: the operator, then its operands' tokens.
  template <class Operand>
  bool Level(std::vector<std::string>& out, std::string_view first, const char* firstName, std::string_view second,
             const char* secondName, Operand operand) {
    std::vector<std::string> left;
    if (!(this->*operand)(left)) return false;
    for (;;) {
      Skip();
      const char* name = Take(first) ? firstName : Take(second) ? secondName : nullptr;
      if (!name) break;
      Skip();
      std::vector<std::string> right;
      if (!(this->*operand)(right)) return false;
      left.insert(left.begin(), name);
      left.insert(left.end(), right.begin(), right.end());
    }
    out.insert(out.end(), left.begin(), left.end());
    return true;
  }
  bool Expression(std::vector<std::string>& out) { return Level(out, "+", "add", kMinus, "sub", &Reader::Product); }
  bool Product(std::vector<std::string>& out) { return Level(out, kTimes, "mul", "/", "div", &Reader::Factor); }

  bool Factor(std::vector<std::string>& out) {
    std::vector<std::string> operand;
    if (!Primary(operand)) return false;
    if (Take(kSquared)) operand.insert(operand.begin(), "sq");
    out.insert(out.end(), operand.begin(), operand.end());
    return true;
  }

  bool Primary(std::vector<std::string>& out) {
    Skip();
    if (Take("(")) {
      Skip();
      if (m_text.substr(m_at, kMinus.size()) == kMinus) {  // a negative literal
        m_at += kMinus.size();
        if (!Number(out, true)) return false;
      } else if (!Expression(out)) {
        return false;
      }
      Skip();
      return Take(")") || Fail("missing )");
    }
    if (m_at < m_text.size() && (std::isdigit(static_cast<unsigned char>(m_text[m_at])))) return Number(out, false);
    if (Take("h")) {
      out.push_back("h");
      return true;
    }
    return Element(out);
  }

  bool IsUpper(std::size_t at) const { return at < m_text.size() && m_text[at] >= 'A' && m_text[at] <= 'Z'; }

  bool Number(std::vector<std::string>& out, bool negative) {
    const std::size_t start = m_at;
    bool real = false;
    while (m_at < m_text.size() && (std::isdigit(static_cast<unsigned char>(m_text[m_at])) || m_text[m_at] == '.')) {
      real = real || m_text[m_at] == '.';
      ++m_at;
    }
    if (m_at == start) return Fail("number expected");
    const std::string digits = (negative ? "-" : "") + std::string(m_text.substr(start, m_at - start));
    out.push_back(real ? Real(std::strtod(digits.c_str(), nullptr)) : Integer(std::strtol(digits.c_str(), nullptr, 10)));
    return true;
  }

  // NAME(a,b,c): the cross letters in their places, one axis index.
  bool Element(std::vector<std::string>& out) {
    const std::size_t start = m_at;
    while (IsUpper(m_at) || (m_at > start && m_at < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_at]))))
      ++m_at;
    const std::string array(m_text.substr(start, m_at - start));
    if (array.empty() || !Take("(")) return Fail("element expected");
    int axis = -1, node = 0;
    bool fixed = false;
    for (int place = 0; place < 3; ++place) {
      if (place > 0 && !Take(",")) return Fail("missing ,");
      const char cross = "ijk"[place];
      if (m_at < m_text.size() && m_text[m_at] == cross) {
        ++m_at;
        continue;
      }
      if (axis >= 0) return Fail("two axis indices");
      axis = place;
      if (!AxisIndex(node, fixed)) return false;
    }
    if (!Take(")")) return Fail("missing )");
    if (axis < 0) return Fail("no axis index");
    if (m_result.axis < 0) {
      m_result.axis = axis;
      m_first = node;
      if (fixed) m_result.anchor = node;
    } else if (axis != m_result.axis) {
      return Fail("axis index in another place");
    }
    out.push_back(Term(array, node - m_first));
    return true;
  }

  // n or q with an optional step, or a fixed node.
  bool AxisIndex(int& node, bool& fixed) {
    fixed = false;
    if (m_at < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_at]))) {
      fixed = true;
      node = 0;
      while (m_at < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_at])))
        node = node * 10 + (m_text[m_at++] - '0');
      return true;
    }
    if (!Take("n") && !Take("q")) return Fail("axis index expected");
    node = 0;
    const int sign = Take("+") ? 1 : Take(kMinus) ? -1 : 0;
    if (sign == 0) return true;
    if (m_at >= m_text.size() || !std::isdigit(static_cast<unsigned char>(m_text[m_at]))) return Fail("step expected");
    node = sign * (m_text[m_at++] - '0');
    return true;
  }

  std::string_view m_text;
  std::size_t m_at = 0;
  int m_first = 0;
  Canonical m_result;
};

inline Canonical Read(std::string_view text) { return Reader(text).Read(); }

}  // namespace residual_text
