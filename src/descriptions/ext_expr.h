// Expressions of extended descriptions: counts computed from earlier fields
// ("count 1 << [Bit count]") and values derived from them ("= [Rate] / [Scale]",
// "= [Major] "." [Minor]").
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "descriptions/ext_layout.h"

namespace descriptions {

// Parses an arithmetic expression (numbers, [Field], + - * / <<, parentheses) or a
// template (quoted texts and [Field]s side by side); false with `why` when it cannot.
bool ParseExpr(std::string_view text, Expr& expr, std::string& why);

// The value of an arithmetic expression; none when a field is unknown, a division by
// zero or a result that is not finite.
using FieldNumber = std::function<std::optional<double>(const std::string& name)>;
std::optional<double> Evaluate(const Expr& expr, const FieldNumber& field);

// The text of a template; none when a field is unknown.
using FieldText = std::function<std::optional<std::string>(const std::string& name)>;
std::optional<std::string> Render(const Expr& expr, const FieldText& field);

// The names of the fields an expression refers to.
std::vector<std::string> ExprFields(const Expr& expr);

}  // namespace descriptions
