#pragma once
// The draw of a target from a style's set: uniform, or weighted (the
// weak-key practice).

#include <cstddef>
#include <span>

namespace kelvane {

// The index into a set of `size` members that the draw `u` in [0, 1) picks.
// With no weights this is the uniform draw floor(u * size); with weights,
// each index is picked with its weight's share of their sum.
std::size_t pickIndex(std::size_t size, std::span<const double> weights, double u);

} // namespace kelvane
