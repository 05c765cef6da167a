#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace sb {

// Every number the command line takes: a finite value in [min, max]. "nan", "inf" and values past
// the bound are refused before anything runs (a huge count or a NaN would keep a run going forever).
CLI::Validator BoundedNumber(double min, double max);

// The same test for numbers read elsewhere (script lines); empty when `text` passes, else the reason.
std::string CheckBoundedNumber(const std::string& text, double min, double max);

} // namespace sb
