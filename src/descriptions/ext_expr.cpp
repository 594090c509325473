#include "descriptions/ext_expr.h"

#include <cctype>
#include <cmath>
#include <vector>

#include "descriptions/ext_syntax.h"

namespace descriptions {
namespace {

constexpr size_t kMaxItems = 64;

int Precedence(const std::string& op) {
  if (op == "<<") return 1;
  if (op == "+" || op == "-") return 2;
  return 3;  // * /
}

}  // namespace

bool ParseExpr(std::string_view text, Expr& expr, std::string& why) {
  expr = {};
  std::vector<std::string> ops;  // operators and "(" waiting
  bool wantOperand = true, sawOp = false;
  size_t i = 0;
  const auto fail = [&](std::string w) {
    why = std::move(w);
    expr = {};
    return false;
  };
  while (i < text.size()) {
    const char c = text[i];
    if (c == ' ' || c == '\t') {
      ++i;
      continue;
    }
    if (expr.items.size() + ops.size() >= kMaxItems)
      return fail("an expression of more than 64 parts");
    if (c == '[') {
      const size_t close = text.find(']', i);
      if (close == std::string_view::npos) return fail("a [ without its ]");
      ExprItem item{ExprItem::Kind::kField, 0, std::string(text.substr(i + 1, close - i - 1))};
      if (item.text.empty()) return fail("an empty field name in [ ]");
      if (!wantOperand) expr.isTemplate = true;  // two values side by side: a template
      expr.items.push_back(std::move(item));
      wantOperand = false;
      i = close + 1;
      continue;
    }
    if (c == '"') {
      const size_t close = text.find('"', i + 1);
      if (close == std::string_view::npos) return fail("a \" without its closing \"");
      expr.items.push_back(
          {ExprItem::Kind::kText, 0, std::string(text.substr(i + 1, close - i - 1))});
      expr.isTemplate = true;
      wantOperand = false;
      i = close + 1;
      continue;
    }
    if (c >= '0' && c <= '9') {
      size_t end = i;
      while (end < text.size() && (std::isalnum(static_cast<uint8_t>(text[end])))) ++end;
      uint64_t n = 0;
      if (!ParseUnsigned(text.substr(i, end - i), n))
        return fail("not a number: " + Quoted(text.substr(i, end - i)));
      if (!wantOperand) return fail("a number right after another value");
      expr.items.push_back({ExprItem::Kind::kNumber, static_cast<double>(n), {}});
      wantOperand = false;
      i = end;
      continue;
    }
    if (c == '(') {
      if (!wantOperand) return fail("a ( right after a value");
      ops.push_back("(");
      ++i;
      continue;
    }
    if (c == ')') {
      if (wantOperand) return fail("a ) where a value belongs");
      while (!ops.empty() && ops.back() != "(") {
        expr.items.push_back({ExprItem::Kind::kOp, 0, ops.back()});
        ops.pop_back();
      }
      if (ops.empty()) return fail("a ) without its (");
      ops.pop_back();
      ++i;
      continue;
    }
    std::string op;
    if (c == '+' || c == '-' || c == '*' || c == '/') op = std::string(1, c);
    if (c == '<' && i + 1 < text.size() && text[i + 1] == '<') op = "<<";
    if (op.empty()) return fail("unexpected " + Quoted(text.substr(i, 1)) + " in an expression");
    if (wantOperand) return fail("an operator " + op + " where a value belongs");
    while (!ops.empty() && ops.back() != "(" && Precedence(ops.back()) >= Precedence(op)) {
      expr.items.push_back({ExprItem::Kind::kOp, 0, ops.back()});
      ops.pop_back();
    }
    ops.push_back(op);
    sawOp = true;
    wantOperand = true;
    i += op.size();
  }
  if (expr.items.empty()) return fail("an empty expression");
  if (expr.isTemplate) {
    if (sawOp || !ops.empty()) return fail("a template holds only quoted texts and [Field]s");
    for (const ExprItem& item : expr.items)
      if (item.kind == ExprItem::Kind::kNumber)
        return fail("a template holds only quoted texts and [Field]s");
    return true;
  }
  if (wantOperand) return fail("the expression ends with an operator");
  while (!ops.empty()) {
    if (ops.back() == "(") return fail("a ( without its )");
    expr.items.push_back({ExprItem::Kind::kOp, 0, ops.back()});
    ops.pop_back();
  }
  return true;
}

std::optional<double> Evaluate(const Expr& expr, const FieldNumber& field) {
  if (expr.isTemplate || expr.items.empty()) return std::nullopt;
  std::vector<double> stack;
  for (const ExprItem& item : expr.items) {
    switch (item.kind) {
      case ExprItem::Kind::kNumber:
        stack.push_back(item.number);
        break;
      case ExprItem::Kind::kField: {
        const std::optional<double> v = field ? field(item.text) : std::nullopt;
        if (!v) return std::nullopt;
        stack.push_back(*v);
        break;
      }
      case ExprItem::Kind::kText:
        return std::nullopt;
      case ExprItem::Kind::kOp: {
        if (stack.size() < 2) return std::nullopt;
        const double b = stack.back();
        stack.pop_back();
        double& a = stack.back();
        if (item.text == "+") {
          a += b;
        } else if (item.text == "-") {
          a -= b;
        } else if (item.text == "*") {
          a *= b;
        } else if (item.text == "/") {
          if (b == 0) return std::nullopt;
          a /= b;
        } else {  // <<: a times 2 to the power b
          if (b < 0 || b > 1024) return std::nullopt;
          a = std::ldexp(a, static_cast<int>(b));
        }
        break;
      }
    }
  }
  if (stack.size() != 1 || !std::isfinite(stack.back())) return std::nullopt;
  return stack.back();
}

std::optional<std::string> Render(const Expr& expr, const FieldText& field) {
  if (!expr.isTemplate) return std::nullopt;
  std::string text;
  for (const ExprItem& item : expr.items) {
    if (item.kind == ExprItem::Kind::kText) {
      text += item.text;
    } else {
      const std::optional<std::string> v = field ? field(item.text) : std::nullopt;
      if (!v) return std::nullopt;
      text += *v;
    }
  }
  return text;
}

std::vector<std::string> ExprFields(const Expr& expr) {
  std::vector<std::string> names;
  for (const ExprItem& item : expr.items)
    if (item.kind == ExprItem::Kind::kField) names.push_back(item.text);
  return names;
}

}  // namespace descriptions
