// FloatToStrF with the fixed format, from the value's exact decimal expansion.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "inspector/number_text.h"

namespace inspector {
namespace {

// The exact decimal digits of |value| (a double is a dyadic fraction, so its expansion
// ends) and the number of digits before the decimal point.
struct Decimal {
  std::string digits;  // no leading zeros; empty for 0
  int intDigits = 0;   // value = 0.digits x 10^intDigits
};

Decimal ExactDecimal(double value) {
  Decimal d;
  if (value == 0) return d;
  // 767 significant digits hold any double exactly; glibc prints them exactly.
  std::vector<char> buf(1100);
  std::snprintf(buf.data(), buf.size(), "%.780e", std::fabs(value));
  const std::string text(buf.data());
  const size_t e = text.find('e');
  for (size_t i = 0; i < e; ++i)
    if (text[i] != '.') d.digits.push_back(text[i]);
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  d.intDigits = std::stoi(text.substr(e + 1)) + 1;
  return d;
}

// Keeps `keep` significant digits, rounding half up; a carry may add an integer digit.
void RoundTo(Decimal& d, int keep) {
  if (keep < 0 || d.digits.empty()) {
    d.digits.clear();
    return;
  }
  if (static_cast<size_t>(keep) >= d.digits.size()) return;
  const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
  d.digits.resize(static_cast<size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9')
      d.digits[static_cast<size_t>(i--)] = '0';
    if (i >= 0) {
      ++d.digits[static_cast<size_t>(i)];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      ++d.intDigits;
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.intDigits = 0;
}

char DigitAt(const Decimal& d, int index) {
  return index >= 0 && static_cast<size_t>(index) < d.digits.size()
             ? d.digits[static_cast<size_t>(index)]
             : '0';
}

}  // namespace

std::string FloatToStrF(double value, int precision, int digits,
                        std::string_view decimalSeparator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";

  Decimal d = ExactDecimal(value);
  RoundTo(d, std::min(precision, d.intDigits + digits));
  std::string text = (value < 0 && !d.digits.empty()) ? "-" : "";

  if (d.intDigits > precision) {
    text += d.digits[0];
    if (d.digits.size() > 1) {
      text += decimalSeparator;
      text += d.digits.substr(1);
    }
    return text + "E" + std::to_string(d.intDigits - 1);
  }

  if (d.intDigits <= 0) {
    text += '0';
  } else {
    for (int i = 0; i < d.intDigits; ++i) text += DigitAt(d, i);
  }
  text += decimalSeparator;
  for (int i = 0; i < digits; ++i) text += DigitAt(d, d.intDigits + i);
  return text;
}

}  // namespace inspector
