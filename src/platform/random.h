#pragma once

#include <random>

namespace kelvane {

// Uniform draws in [0, 1).
class Random {
public:
    virtual ~Random() = default;
    virtual double next() = 0;
};

// Seeded once for the life of the program: reseeding from a coarse clock on
// every draw would repeat targets drawn within the same tick.
class SeededRandom final : public Random {
public:
    explicit SeededRandom(std::uint64_t seed = std::random_device{}()) : m_engine(seed) {}
    double next() override { return m_distribution(m_engine); }

private:
    std::mt19937_64 m_engine;
    std::uniform_real_distribution<double> m_distribution{0.0, 1.0};
};

} // namespace kelvane
